// Telnet command bytes and the option codes the client negotiates.
#pragma once

namespace zelbar::telnet {

// Opens each command; a 255 that is data is sent twice, so the receiver can tell the two apart.
inline constexpr unsigned char kIac = 255;
inline constexpr unsigned char kDont = 254;
inline constexpr unsigned char kDo = 253;
inline constexpr unsigned char kWont = 252;
inline constexpr unsigned char kWill = 251;
inline constexpr unsigned char kSb = 250;
inline constexpr unsigned char kGa = 249;
inline constexpr unsigned char kEl = 248;
inline constexpr unsigned char kDm = 242;
inline constexpr unsigned char kNop = 241;
inline constexpr unsigned char kSe = 240;
inline constexpr unsigned char kSusp = 237;
inline constexpr unsigned char kEof = 236;
// The command that ends a record, sent after kIac; kOptEor is the separate number under which its
// use is negotiated.
inline constexpr unsigned char kEor = 239;

inline constexpr unsigned char kOptEcho = 1;
inline constexpr unsigned char kOptSga = 3;
inline constexpr unsigned char kOptTtype = 24;
inline constexpr unsigned char kOptEor = 25;
inline constexpr unsigned char kOptNaws = 31;
inline constexpr unsigned char kOptTspeed = 32;
inline constexpr unsigned char kOptOldEnviron = 36;
inline constexpr unsigned char kOptNewEnviron = 39;
inline constexpr unsigned char kOptMssp = 70;
// Agreeing to this does not start compression: the server's later subnegotiation for it does, and
// the compressed bytes follow its kSe.
inline constexpr unsigned char kOptCompress2 = 86;
inline constexpr unsigned char kOptCharset = 42;
inline constexpr unsigned char kOptGmcp = 201;

// Subnegotiation verbs.
inline constexpr unsigned char kIs = 0;
// First byte of a server's request for a value; the client's reply has kIs in that place.
inline constexpr unsigned char kSend = 1;

}  // namespace zelbar::telnet
