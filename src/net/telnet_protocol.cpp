/*
 * Runs received bytes through a state machine that keeps its place between chunks, so a command,
 * subnegotiation or editing message may be split anywhere. Plain bytes go from receive() through
 * take_plain() to parse(); compressed ones are queued in the inflater and inflate_step() feeds its
 * output to the same parse(). parse() passes runs of text straight to the sink and gives the other
 * bytes to step(), which picks a handler by state_. Option commands go to the negotiation object,
 * which calls back through the NegotiationActions overrides to send its answers.
 */
#include "net/telnet_protocol.h"

#include <array>

#include "links/connection_backend.h"
#include "net/telnet_charset.h"
#include "net/gmcp_message.h"
#include "net/telnet_codes.h"
#include "platform/version.h"
#include "net/telnet_subnegotiation.h"

namespace zelbar {

using namespace telnet;
using State = TelnetReceiveState;

// The negotiation is handed *this before construction has ended; that works because its
// constructor only stores the reference and fills its state table. config and sink are kept by
// reference, so both must outlive this object.
TelnetProtocol::TelnetProtocol(const SessionConfig& config, ConnectionSink& sink, Output output)
    : config_(config), sink_(sink), output_(std::move(output)), negotiation_(*this) {}

// A nonzero LdiscTerm makes the opening passive: nothing is offered and the server has to ask
// first.
void TelnetProtocol::open_negotiation() { negotiation_.open(config_.LdiscTerm != 0); }

// --- Receiving ---------------------------------------------------------------------

void TelnetProtocol::receive(const char* bytes, std::size_t count) {
  // A corrupt stream has no point to pick up from, so later chunks are dropped.
  if (!stream_error_.empty()) return;
  if (inflating_)
    inflater_->add(bytes, count);
  else
    take_plain(bytes, count);
  // Tested again because take_plain() may have just met the start of compression and queued the
  // rest of this same chunk.
  if (inflating_) inflate_step();
  sink_.flush_received();
}

void TelnetProtocol::resume() {
  // A resume asked for earlier may arrive after the stream has ended or failed; it then does
  // nothing.
  if (!inflating_ || !stream_error_.empty()) return;
  inflate_step();
  sink_.flush_received();
}

std::uint64_t TelnetProtocol::compressed_bytes() const {
  // The running stream's count is added to that of the ended ones. inflate_step() adds a stream's
  // figures to the totals and drops the inflater together, so no stream counts twice.
  return compressed_before_ + (inflater_ ? inflater_->compressed_bytes() : 0);
}

std::uint64_t TelnetProtocol::inflated_bytes() const {
  return inflated_before_ + (inflater_ ? inflater_->inflated_bytes() : 0);
}

void TelnetProtocol::take_plain(const char* bytes, std::size_t count) {
  std::size_t used = parse(bytes, count);
  // Bytes left over are already compressed and must not be read as Telnet. If a chunk of 20 has
  // the start message ending at its 5th byte, parse() returns 5 and 15 bytes go to the inflater.
  if (inflating_ && used < count) inflater_->add(bytes + used, count - used);
}

// One step of inflation; its output is a received chunk of its own.
void TelnetProtocol::inflate_step() {
  std::string inflated;
  InflateStream::Result result = inflater_->step(inflated);
  // Parsed before the result is looked at, so text inflated ahead of an error or the stream's end
  // still reaches the engine. The return value can be ignored: finish_subnegotiation() refuses a
  // compression start while inflating_ is set, so parse() uses all the bytes.
  if (!inflated.empty()) parse(inflated.data(), inflated.size());
  switch (result) {
    case InflateStream::Result::Error:
      stream_error_ = inflater_->error();
      inflating_ = false;
      return;
    case InflateStream::Result::End: {
      // The server ended compression: what follows is plain Telnet again.
      std::string trailing = inflater_->take_trailing();
      // The trailing bytes and the figures live in the inflater, so they are taken before it is
      // reset.
      compressed_before_ += inflater_->compressed_bytes();
      inflated_before_ += inflater_->inflated_bytes();
      inflater_.reset();
      inflating_ = false;
      take_plain(trailing.data(), trailing.size());
      // The trailing plain bytes may themselves start a new compressed stream, whose first bytes
      // are then waiting.
      if (inflating_) inflate_step();
      return;
    }
    case InflateStream::Result::Ok:
      // Only one step is done per call, so a small input that inflates to a great deal does not
      // hold up the loop; the owner comes back through resume().
      if (inflater_->has_work() && continuation_) continuation_();
      return;
  }
}

std::size_t TelnetProtocol::parse(const char* bytes, std::size_t count) {
  std::size_t i = 0;
  while (i < count) {
    if (state_ == State::EditBody) {
      i += take_edit_body(bytes + i, count - i);
      continue;
    }
    // The first byte of a chunk skips the fast path, since step() must know that a "~" there can
    // open an editing message even in mid-line.
    if (state_ == State::Top && i > 0) {
      i += deliver_plain_run(bytes + i, count - i);
      if (i == count) break;
    }
    step(static_cast<unsigned char>(bytes[i]), i == 0);
    ++i;
    // Checked after each byte, because the byte after the closing IAC SE already belongs to the
    // compressed stream.
    if (compression_starting_) {
      compression_starting_ = false;
      inflating_ = true;
      inflater_ = std::make_unique<InflateStream>();
      return i;
    }
  }
  return i;
}

// A loop, because replayed bytes can start another possible header. Each replay delivers at least
// the leading "~" as text, so the held bytes run out.
void TelnetProtocol::end_of_stream() {
  // No more bytes can complete a header that is being held: it is text.
  while (state_ == State::EditHeader) replay_held_bytes();
  sink_.flush_received();
}

void TelnetProtocol::step(unsigned char byte, bool first_of_chunk) {
  switch (state_) {
    case State::Top:
    case State::AfterEdit:
      data_state_byte(byte, first_of_chunk);
      return;
    case State::EditHeader:
      header_byte(byte, first_of_chunk);
      return;
    case State::SeenSb:
    case State::InSubneg:
    case State::SubnegIac:
      // A command ends the start-of-line condition: in LF, IAC GA, "~" the "~" is text unless it
      // begins a chunk.
      line_start_ = false;
      subnegotiation_byte(byte);
      return;
    case State::EditBody:
      edit_message_.push_back(static_cast<char>(byte));
      if (--edit_remaining_ == 0) finish_edit_message();
      return;
    default:
      line_start_ = false;
      command_byte(byte);
      return;
  }
}

void TelnetProtocol::data_state_byte(unsigned char byte, bool first_of_chunk) {
  // A remote-editing message starts a chunk or follows a LF.
  if (byte == '~' && (first_of_chunk || line_start_)) {
    // Remembered so that a false header resumes in Top or AfterEdit, whichever it interrupted.
    before_header_ = state_;
    header_.start(first_of_chunk);
    state_ = State::EditHeader;
    return;
  }
  if (byte == kIac) {
    line_start_ = false;
    state_ = State::SeenIac;
    return;
  }
  if (state_ == State::AfterEdit && byte == 0) {
    line_start_ = false;
    state_ = State::Top;
    return;
  }
  deliver(byte);
}

// The common case, text with nothing to interpret, in a tight loop: it stops
// before an IAC and before a "~" that might begin a remote-editing message.
std::size_t TelnetProtocol::deliver_plain_run(const char* bytes, std::size_t count) {
  std::size_t i = 0;
  for (; i < count; ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    // With "ab", LF, "~" the run is three bytes long and stops at the "~", which step() then
    // examines. A run of zero length is normal and leaves the byte to step().
    if (b == kIac || (b == '~' && line_start_)) break;
    line_start_ = b == '\n';
  }
  if (i > 0) sink_.engine_receive(bytes, static_cast<int>(i));
  return i;
}

void TelnetProtocol::deliver(unsigned char byte) {
  line_start_ = byte == '\n';
  const char c = static_cast<char>(byte);
  sink_.engine_receive(&c, 1);
}

void TelnetProtocol::command_byte(unsigned char byte) {
  switch (state_) {
    case State::SeenIac:
      switch (byte) {
        case kWill: state_ = State::SeenWill; return;
        case kWont: state_ = State::SeenWont; return;
        case kDo: state_ = State::SeenDo; return;
        case kDont: state_ = State::SeenDont; return;
        case kSb: state_ = State::SeenSb; return;
        // A doubled 255 is one data byte of that value.
        case kIac:
          state_ = State::Top;
          deliver(kIac);
          return;
        // Either mark ends a prompt, and it is passed on whether or not an option for it was
        // agreed.
        case kGa:
        case kEor:
          state_ = State::Top;
          sink_.end_of_record();
          return;
        default:  // DM, NOP and the rest carry nothing for the engine
          state_ = State::Top;
          return;
      }
    case State::SeenWill:
      state_ = State::Top;
      // The Compression setting is read when the server offers, so a
      // change during the session counts.
      if (byte == kOptCompress2 && config_.Compression == 0) negotiation_.refuse(kCompress2Record);
      negotiation_.receive(kWill, byte);
      return;
    case State::SeenWont: state_ = State::Top; negotiation_.receive(kWont, byte); return;
    case State::SeenDo: state_ = State::Top; negotiation_.receive(kDo, byte); return;
    case State::SeenDont: state_ = State::Top; negotiation_.receive(kDont, byte); return;
    default: state_ = State::Top; return;
  }
}

void TelnetProtocol::subnegotiation_byte(unsigned char byte) {
  if (state_ == State::SeenSb) {
    subneg_option_ = byte;
    subneg_data_.clear();
    subneg_overflow_ = false;
    state_ = State::InSubneg;
    return;
  }
  // The IAC is held back, not stored: SE after it ends the message, while a second IAC falls
  // through below and is stored as a single 255.
  if (state_ == State::InSubneg && byte == kIac) {
    state_ = State::SubnegIac;
    return;
  }
  if (state_ == State::SubnegIac && byte == kSe) {
    state_ = State::Top;
    finish_subnegotiation();
    return;
  }
  state_ = State::InSubneg;
  // Past the bound the bytes are still read up to IAC SE, to keep in step with the stream, but not
  // stored. With a bound of 16384, the 16385th byte sets the flag.
  if (subneg_data_.size() < subnegotiation_bound())
    subneg_data_.push_back(static_cast<char>(byte));
  else
    subneg_overflow_ = true;
}

std::size_t TelnetProtocol::subnegotiation_bound() const {
  return subneg_option_ == kOptGmcp ? kMaxGmcpSubnegotiation : kMaxSubnegotiation;
}

void TelnetProtocol::finish_subnegotiation() {
  // Checked ahead of every handler, so none of them sees data that was cut short.
  if (subneg_overflow_) {
    sink_.protocol_warning("over-long subnegotiation for option " + std::to_string(subneg_option_) +
                           " ignored");
    return;
  }
  if (subneg_option_ == kOptCharset) return answer_charset();
  if (subneg_option_ == kOptCompress2) {
    // A start the client did not agree to, or one inside the compressed
    // stream itself, cannot be honoured.
    if (!negotiation_.active(kCompress2Record) || inflating_)
      sink_.protocol_warning("compression start ignored: compression is not agreed");
    else
      compression_starting_ = true;
    return;
  }
  if (subneg_option_ == kOptGmcp) return gmcp_subnegotiation_received();
  if (subneg_option_ == kOptMssp) {
    if (negotiation_.active(kMsspRecord))
      sink_.mssp_received(read_mssp_table(subneg_data_));
    else
      sink_.protocol_warning("MSSP table ignored: MSSP is not agreed");
    return;
  }
  std::string reply = subnegotiation_reply(subneg_option_, subneg_data_, config_);
  if (!reply.empty()) output(reply);
}

// The set the server and the client agree on is the session's from now on.
void TelnetProtocol::answer_charset() {
  const CharsetAnswer answer = charset_answer(subneg_data_, config_);
  // A reply may come without a chosen set, when every offered set is rejected; the session's set
  // then stays as it was.
  if (!answer.reply.empty()) output(answer.reply);
  if (!answer.chosen.empty()) sink_.character_set_chosen(answer.chosen);
}

void TelnetProtocol::gmcp_subnegotiation_received() {
  if (!negotiation_.active(kGmcpRecord)) {
    sink_.protocol_warning("GMCP message ignored: GMCP is not agreed");
    return;
  }
  GmcpMessage message;
  std::string error;
  if (!read_gmcp_message(subneg_data_, message, error)) {
    sink_.protocol_warning(error);
    return;
  }
  // What came before the message is processed before it.
  sink_.flush_received();
  sink_.gmcp_received(message.name, message.body);
}

// --- Remote-editing messages ---------------------------------------------------------

void TelnetProtocol::header_byte(unsigned char byte, bool first_of_chunk) {
  switch (header_.add(byte, first_of_chunk)) {
    case EditHeader::Step::More:
      return;
    case EditHeader::Step::NotAHeader:
      replay_held_bytes();
      return;
    case EditHeader::Step::Complete:
      header_.clear();
      edit_type_ = header_.type();
      // One less than the announced count is collected, and finish_edit_message() adds a LF: a
      // count of 10 takes 9 bytes and hands on 10.
      edit_remaining_ = static_cast<std::size_t>(header_.count() - 1);
      edit_message_.clear();
      state_ = State::EditBody;
      return;
  }
}

// The held bytes were not a header: the "~" is text, and the bytes after it
// are taken again from the state before it, since they may hold a command
// or the start of another header.
void TelnetProtocol::replay_held_bytes() {
  // Copied out first, because stepping through the bytes may start a new header in header_ and
  // overwrite what it holds.
  std::array<EditHeader::HeldByte, EditHeader::kMaxLength> held;
  int count = header_.held_count();
  for (int i = 0; i < count; ++i) held[i] = header_.held()[i];
  header_.clear();
  state_ = before_header_;
  // Delivered directly: through step() the "~" would be taken for a header again and the replay
  // would never end.
  deliver(held[0].byte);
  for (int i = 1; i < count; ++i) step(held[i].byte, held[i].first_of_chunk);
}

std::size_t TelnetProtocol::take_edit_body(const char* bytes, std::size_t count) {
  std::size_t take = count < edit_remaining_ ? count : edit_remaining_;
  edit_message_.append(bytes, take);
  edit_remaining_ -= take;
  if (edit_remaining_ == 0) finish_edit_message();
  return take;
}

void TelnetProtocol::finish_edit_message() {
  // The message ends with a LF of the client's own.
  edit_message_.push_back('\n');
  state_ = State::AfterEdit;
  // Another editing message may follow at once, without a LF between them.
  line_start_ = true;
  if (edit_type_ == 'E' || edit_type_ == 'V') {
    // The text that came before the message is shown before anything the
    // session prints.
    sink_.flush_received();
    // The text is cleared below, so the pointer is good only during this call. Types other than E
    // and V are read and dropped.
    sink_.start_edit_session(edit_message_.data(), static_cast<int>(edit_message_.size()),
                             edit_type_ == 'V');
  }
  edit_message_.clear();
}

// --- Sending -----------------------------------------------------------------------

void TelnetProtocol::send(const char* bytes, std::size_t count) {
  std::string escaped;
  escaped.reserve(count + count / 8 + 2);
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    escaped.push_back(static_cast<char>(b));
    // The LF is added after each CR whatever follows, so callers give a line end as CR alone. For
    // example "a", CR, 255 goes out as "a", CR, LF, 255, 255.
    if (b == '\r') escaped.push_back('\n');
    if (b == kIac) escaped.push_back(static_cast<char>(kIac));
  }
  output(escaped);
}

void TelnetProtocol::send_window_size() {
  // When the server agrees, the negotiation marks the option active before it calls this, so the
  // first report passes the test too.
  if (!negotiation_.active(kNawsRecord)) return;
  TerminalSize size = sink_.terminal_size();
  output(window_size_message(size.columns, size.rows));
}

void TelnetProtocol::special(int code) {
  unsigned char command = 0;
  switch (code) {
    case kSpecialEraseLine: command = kEl; break;
    case kSpecialSuspend: command = kSusp; break;
    case kSpecialEndOfFile: command = kEof; break;
    case kSpecialPing:
      // A NOP keeps the connection alive only where go-ahead is suppressed.
      if (negotiation_.active(kServerSgaRecord)) command = kNop;
      break;
    default: break;
  }
  // Zero stands for no command: an unknown code, or a ping without go-ahead suppressed, sends
  // nothing.
  if (command == 0) return;
  const char bytes[2] = {static_cast<char>(kIac), static_cast<char>(command)};
  // Goes straight to the output, because send() would double the IAC and turn the command into
  // data.
  output_(bytes, 2);
}

bool TelnetProtocol::send_gmcp(std::string_view name, std::string_view body) {
  if (!negotiation_.active(kGmcpRecord)) return false;
  output(gmcp_subnegotiation(name, body));
  return true;
}

// Runs once the record is already active, which send_gmcp() requires. The hello goes first, then
// the list of modules.
void TelnetProtocol::gmcp_started() {
  send_gmcp("Core.Hello", gmcp_hello_body(program_version()));
  send_gmcp("Core.Supports.Set", gmcp_supports_body(config_.GmcpModules));
}

void TelnetProtocol::send_option(unsigned char command, unsigned char option) {
  const char bytes[3] = {static_cast<char>(kIac), static_cast<char>(command), static_cast<char>(option)};
  output_(bytes, 3);
}

void TelnetProtocol::echo_changed(bool on) {
  // With LdiscTerm at 0 the server's echo does not change the line discipline. Otherwise server
  // echo on means keys pass through, and echo off brings back local editing.
  if (config_.LdiscTerm == 0) return;
  sink_.select_discipline(on ? LineDisciplineKind::PassThrough : LineDisciplineKind::Local);
}

}  // namespace zelbar
