/*
 * Translates errno values into numeric codes and those codes into messages, using two constant
 * tables. A caller passes errno to network_error_code() and the result to network_error_text().
 * The codes in between are fixed, whereas errno numbers differ between systems. Both lookups have
 * a fallback, so an unknown value still ends in a printable text.
 */
#include "net/network_errors.h"

#include <array>
#include <cerrno>

namespace zelbar {

namespace {

// The views point at string literals, so a returned text stays valid for the whole run. The
// table's size is written out: raising it without adding an entry would leave a zero entry, and
// code 0 would then give an empty text instead of the fallback.
struct ErrorText {
  int code;
  std::string_view text;
};

// Sorted by code; looked up linearly (the list is short and errors are rare).
constexpr std::array<ErrorText, 35> kErrorTexts{{
    {10004, "Network error: Interrupted function call"},
    {10013, "Network error: Permission denied"},
    {10014, "Network error: Bad address"},
    {10022, "Network error: Invalid argument"},
    {10024, "Network error: Too many open files"},
    {10035, "Network error: Resource temporarily unavailable"},
    {10036, "Network error: Operation now in progress"},
    {10037, "Network error: Operation already in progress"},
    {10038, "Network error: Socket operation on non-socket"},
    {10039, "Network error: Destination address required"},
    {10040, "Network error: Message too long"},
    {10041, "Network error: Protocol wrong type for socket"},
    {10042, "Network error: Bad protocol option"},
    {10043, "Network error: Protocol not supported"},
    {10044, "Network error: Socket type not supported"},
    {10045, "Network error: Operation not supported"},
    {10046, "Network error: Protocol family not supported"},
    {10047, "Network error: Address family not supported by protocol family"},
    {10048, "Network error: Address already in use"},
    {10049, "Network error: Cannot assign requested address"},
    {10050, "Network error: Network is down"},
    {10051, "Network error: Network is unreachable"},
    {10052, "Network error: Network dropped connection on reset"},
    {10053, "Network error: Software caused connection abort"},
    {10054, "Network error: Connection reset by peer"},
    {10055, "Network error: No buffer space available"},
    {10056, "Network error: Socket is already connected"},
    {10057, "Network error: Socket is not connected"},
    {10058, "Network error: Cannot send after socket shutdown"},
    {10060, "Network error: Connection timed out"},
    {10061, "Network error: Connection refused"},
    {10064, "Network error: Host is down"},
    {10065, "Network error: No route to host"},
    {10067, "Network error: Too many processes"},
    {10101, "Network error: Graceful shutdown in progress"},
}};

// Different errno values may share a code: EPIPE and ECONNRESET both give 10054, ENOMEM and
// ENOBUFS both 10055. Codes 10067 and 10101 have a text but no errno value here that leads to
// them.
struct ErrnoCode {
  int errno_value;
  int code;
};

// errno values and the codes they report; a value may appear only once.
constexpr std::array<ErrnoCode, 35> kErrnoCodes{{
    {EINTR, 10004},        {EACCES, 10013},          {EFAULT, 10014},
    {EINVAL, 10022},       {EMFILE, 10024},          {EAGAIN, 10035},
    {EINPROGRESS, 10036},  {EALREADY, 10037},        {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},    {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},
    {ENETUNREACH, 10051},  {ENETRESET, 10052},       {ECONNABORTED, 10053},
    {ECONNRESET, 10054},   {ENOBUFS, 10055},         {EISCONN, 10056},
    {ENOTCONN, 10057},     {ESHUTDOWN, 10058},       {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061}, {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},
    // A send to a connection the peer has torn down.
    {EPIPE, 10054},        {ENOMEM, 10055},
}};

}  // namespace

// ECONNREFUSED, for example, gives 10061, whose text is "Network error: Connection refused".
int network_error_code(int errno_value) {
  // The two names are one value on Linux but may differ elsewhere. Folding them here lets the
  // table list EAGAIN alone, since listing both would repeat a value where they are equal.
  if (errno_value == EWOULDBLOCK) errno_value = EAGAIN;
  for (const ErrnoCode& entry : kErrnoCodes)
    if (entry.errno_value == errno_value) return entry.code;
  // The text table has no code 0, so this result leads to the unknown-error text.
  return 0;
}

// Only an exact match counts: 10059 lies between two listed codes and still gets the fallback.
std::string_view network_error_text(int code) {
  for (const ErrorText& entry : kErrorTexts)
    if (entry.code == code) return entry.text;
  return "Unknown network error";
}

}  // namespace zelbar
