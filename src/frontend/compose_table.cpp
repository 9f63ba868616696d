/*
 * Turns two typed characters into one Latin-1 character by searching a constant table of pairs.
 * compose_lookup tries the pair as typed, then swapped, then both orders again in upper case, and
 * stops at the first hit. This order keeps the lower-case results reachable, because upper-casing
 * is the last resort.
 */
#include "frontend/compose_table.h"

namespace zelbar {

namespace {

// Searched from the top; the first matching pair wins.
constexpr std::array<ComposePair, kComposePairCount> kComposePairs{{
    {'+', '+', '#'},  {'A', 'A', '@'},  {'(', '(', '['},  {'/', '/', '\\'},
    {')', ')', ']'},  {'(', '-', '{'},  {'-', ')', '}'},  {'/', '^', '|'},
    {'!', '!', 0xA1}, {'C', '/', 0xA2}, {'C', '|', 0xA2}, {'L', '-', 0xA3},
    {'L', '=', 0xA3}, {'X', 'O', 0xA4}, {'X', '0', 0xA4}, {'Y', '-', 0xA5},
    {'Y', '=', 0xA5}, {'|', '|', 0xA6}, {'S', 'O', 0xA7}, {'S', '!', 0xA7},
    {'S', '0', 0xA7}, {'"', '"', 0xA8}, {'C', 'O', 0xA9}, {'C', '0', 0xA9},
    {'A', '_', 0xAA}, {'<', '<', 0xAB}, {',', '-', 0xAC}, {'-', '-', 0xAD},
    {'R', 'O', 0xAE}, {'-', '^', 0xAF}, {'0', '^', 0xB0}, {'+', '-', 0xB1},
    {'2', '^', 0xB2}, {'3', '^', 0xB3}, {'\'', '\'', 0xB4}, {'/', 'U', 0xB5},
    {'P', '!', 0xB6}, {'.', '^', 0xB7}, {',', ',', 0xB8}, {'1', '^', 0xB9},
    {'O', '_', 0xBA}, {'>', '>', 0xBB}, {'1', '4', 0xBC}, {'1', '2', 0xBD},
    {'3', '4', 0xBE}, {'?', '?', 0xBF},
    // Upper-case letters.
    {'`', 'A', 0xC0}, {'\'', 'A', 0xC1}, {'^', 'A', 0xC2}, {'~', 'A', 0xC3},
    {'"', 'A', 0xC4}, {'*', 'A', 0xC5}, {'A', 'E', 0xC6}, {',', 'C', 0xC7},
    {'`', 'E', 0xC8}, {'\'', 'E', 0xC9}, {'^', 'E', 0xCA}, {'"', 'E', 0xCB},
    {'`', 'I', 0xCC}, {'\'', 'I', 0xCD}, {'^', 'I', 0xCE}, {'"', 'I', 0xCF},
    {'-', 'D', 0xD0}, {'~', 'N', 0xD1}, {'`', 'O', 0xD2}, {'\'', 'O', 0xD3},
    {'^', 'O', 0xD4}, {'~', 'O', 0xD5}, {'"', 'O', 0xD6}, {'X', 'X', 0xD7},
    {'/', 'O', 0xD8}, {'`', 'U', 0xD9}, {'\'', 'U', 0xDA}, {'^', 'U', 0xDB},
    {'"', 'U', 0xDC}, {'\'', 'Y', 0xDD}, {'H', 'T', 0xDE}, {'s', 's', 0xDF},
    // Lower-case letters.
    {'`', 'a', 0xE0}, {'\'', 'a', 0xE1}, {'^', 'a', 0xE2}, {'~', 'a', 0xE3},
    {'"', 'a', 0xE4}, {'*', 'a', 0xE5}, {'a', 'e', 0xE6}, {',', 'c', 0xE7},
    {'`', 'e', 0xE8}, {'\'', 'e', 0xE9}, {'^', 'e', 0xEA}, {'"', 'e', 0xEB},
    {'`', 'i', 0xEC}, {'\'', 'i', 0xED}, {'^', 'i', 0xEE}, {'"', 'i', 0xEF},
    {'-', 'd', 0xF0}, {'~', 'n', 0xF1}, {'`', 'o', 0xF2}, {'\'', 'o', 0xF3},
    {'^', 'o', 0xF4}, {'~', 'o', 0xF5}, {'"', 'o', 0xF6}, {':', '-', 0xF7},
    {'o', '/', 0xF8}, {'`', 'u', 0xF9}, {'\'', 'u', 0xFA}, {'^', 'u', 0xFB},
    {'"', 'u', 0xFC}, {'\'', 'y', 0xFD}, {'h', 't', 0xFE}, {'"', 'y', 0xFF},
}};

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Case and order of the two characters both count here; compose_lookup loosens them.
std::optional<unsigned char> find_pair(char a, char b) {
  for (const ComposePair& pair : kComposePairs) {
    if (pair.first == a && pair.second == b) return pair.code;
  }
  return std::nullopt;
}

}  // namespace

const std::array<ComposePair, kComposePairCount>& compose_pairs() { return kComposePairs; }

std::optional<unsigned char> compose_lookup(char a, char b) {
  // A double quote and "a" match here as 0xE4; upper-casing first would have given 0xC4.
  if (auto code = find_pair(a, b)) return code;
  // "/" then "o" is listed as "o" then "/", so the swap finds 0xF8 before upper-casing could give
  // 0xD8.
  if (auto code = find_pair(b, a)) return code;
  // Reached when neither order is listed as typed: "s" and "o" become "S" and "O", giving 0xA7.
  // Nothing is lower-cased, so "S" and "S" find no pair although "s" and "s" do.
  char ua = upper_ascii(a), ub = upper_ascii(b);
  if (auto code = find_pair(ua, ub)) return code;
  return find_pair(ub, ua);
}

}  // namespace zelbar
