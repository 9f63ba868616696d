// The sequences the terminal acts on, by mnemonic. A CSI or ESC case is
// keyed on its leader, intermediate and final byte together, so a marker
// byte can never be mistaken for a parameter or another sequence.
#pragma once

#include <cstdint>

namespace zelbar {

using SequenceKey = std::uint32_t;

// Each byte has its own eight bits: leader from bit 16, intermediate from bit 8, final byte
// lowest. An absent leader or intermediate is passed as 0. For example '?' with 'h' gives
// 0x3F0068, while a plain 'h' gives 0x68. Being constexpr, the keys can serve as case labels,
// where the compiler rejects two equal ones.
constexpr SequenceKey csi_key(unsigned char leader, unsigned char intermediate, unsigned char final_byte) {
  return (SequenceKey{leader} << 16) | (SequenceKey{intermediate} << 8) | final_byte;
}
// These keys share their number range with the CSI keys: esc::RIS and csi::DA are both 0x63. The
// two families therefore have to be matched in separate switches.
constexpr SequenceKey esc_key(unsigned char intermediate, unsigned char final_byte) {
  return (SequenceKey{intermediate} << 8) | final_byte;
}

namespace ctl {
// These are single bytes as they arrive, not keys built by the functions above.
inline constexpr unsigned char ENQ = 0x05, BEL = 0x07, BS = 0x08, HT = 0x09, LF = 0x0A, VT = 0x0B,
                               FF = 0x0C, CR = 0x0D, SO = 0x0E, SI = 0x0F, DEL = 0x7F;
}  // namespace ctl

namespace csi {
// With neither leader nor intermediate the key equals the final byte, here 0x40. Final bytes are
// case-sensitive: 'H' and 'h' name different sequences.
inline constexpr SequenceKey ICH = csi_key(0, 0, '@');
inline constexpr SequenceKey CUU = csi_key(0, 0, 'A');
inline constexpr SequenceKey CUD = csi_key(0, 0, 'B');
inline constexpr SequenceKey CUF = csi_key(0, 0, 'C');
inline constexpr SequenceKey CUB = csi_key(0, 0, 'D');
inline constexpr SequenceKey CNL = csi_key(0, 0, 'E');
inline constexpr SequenceKey CPL = csi_key(0, 0, 'F');
inline constexpr SequenceKey CHA = csi_key(0, 0, 'G');
inline constexpr SequenceKey CUP = csi_key(0, 0, 'H');
inline constexpr SequenceKey ED = csi_key(0, 0, 'J');
inline constexpr SequenceKey EL = csi_key(0, 0, 'K');
inline constexpr SequenceKey IL = csi_key(0, 0, 'L');
inline constexpr SequenceKey DL = csi_key(0, 0, 'M');
inline constexpr SequenceKey DCH = csi_key(0, 0, 'P');
inline constexpr SequenceKey ECH = csi_key(0, 0, 'X');
inline constexpr SequenceKey HPA = csi_key(0, 0, '`');
inline constexpr SequenceKey HPR = csi_key(0, 0, 'a');
inline constexpr SequenceKey DA = csi_key(0, 0, 'c');
inline constexpr SequenceKey VPA = csi_key(0, 0, 'd');
inline constexpr SequenceKey VPR = csi_key(0, 0, 'e');
inline constexpr SequenceKey HVP = csi_key(0, 0, 'f');
inline constexpr SequenceKey TBC = csi_key(0, 0, 'g');
inline constexpr SequenceKey SM = csi_key(0, 0, 'h');
inline constexpr SequenceKey RM = csi_key(0, 0, 'l');
inline constexpr SequenceKey SGR = csi_key(0, 0, 'm');
inline constexpr SequenceKey DSR = csi_key(0, 0, 'n');
inline constexpr SequenceKey DECSTBM = csi_key(0, 0, 'r');
inline constexpr SequenceKey SCOSC = csi_key(0, 0, 's');
inline constexpr SequenceKey DECSLPP = csi_key(0, 0, 't');
inline constexpr SequenceKey SCORC = csi_key(0, 0, 'u');
inline constexpr SequenceKey DECREQTPARM = csi_key(0, 0, 'x');
// Shares its final byte with SM, and DECRST shares one with RM. Only the leader keeps them apart,
// so it must be part of any lookup.
inline constexpr SequenceKey DECSET = csi_key('?', 0, 'h');
inline constexpr SequenceKey DECRST = csi_key('?', 0, 'l');
// Shares the final byte '|' with DECSCPP; the intermediates make the keys 0x2A7C and 0x247C.
inline constexpr SequenceKey DECSNLS = csi_key(0, '*', '|');
inline constexpr SequenceKey DECSCPP = csi_key(0, '$', '|');
inline constexpr SequenceKey DECSCL = csi_key(0, '"', 'p');
// Console extensions: text blinking on or off, the erase colour.
inline constexpr SequenceKey CONSOLE_BLINK = csi_key('=', 0, 'E');
// The '=' leader separates this from IL, which also ends in 'L': 0x3D004C against 0x4C.
inline constexpr SequenceKey CONSOLE_ERASE_COLOUR = csi_key('=', 0, 'L');
}  // namespace csi

namespace esc {
// The final byte is the character '7', 0x37, not the number 7.
inline constexpr SequenceKey DECSC = esc_key(0, '7');
inline constexpr SequenceKey DECRC = esc_key(0, '8');
inline constexpr SequenceKey DECKPAM = esc_key(0, '=');
inline constexpr SequenceKey DECKPNM = esc_key(0, '>');
inline constexpr SequenceKey IND = esc_key(0, 'D');
inline constexpr SequenceKey NEL = esc_key(0, 'E');
inline constexpr SequenceKey HTS = esc_key(0, 'H');
inline constexpr SequenceKey RI = esc_key(0, 'M');
inline constexpr SequenceKey DECID = esc_key(0, 'Z');
inline constexpr SequenceKey RIS = esc_key(0, 'c');
inline constexpr SequenceKey DECDHL_TOP = esc_key('#', '3');
inline constexpr SequenceKey DECDHL_BOTTOM = esc_key('#', '4');
inline constexpr SequenceKey DECSWL = esc_key('#', '5');
inline constexpr SequenceKey DECDWL = esc_key('#', '6');
// The '#' makes this 0x2338, while DECRC, also ending in '8', is 0x38.
inline constexpr SequenceKey DECALN = esc_key('#', '8');
// SCS: the intermediate names the set (G0 or G1), any final byte the character set.
inline constexpr unsigned char SCS_G0 = '(';
// Like SCS_G0 this is a bare intermediate byte, not a key. Since the final byte varies, it has to
// be compared with the sequence's intermediate on its own.
inline constexpr unsigned char SCS_G1 = ')';
}  // namespace esc

}  // namespace zelbar
