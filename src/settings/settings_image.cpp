/*
 * Turns a SessionConfig into a byte image and back, and moves that image through a file
 * descriptor. A header of magic, version and body size comes before the fields, which sit in slots
 * of fixed width, so the body has the same length for every config. visit_fields supplies one
 * field order to both ImageWriter and ImageReader, whose public field methods match. Parsing fills
 * a fresh record and returns it only after all checks pass, so a caller gets a complete record or
 * nothing.
 */
#include "settings/settings_image.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace zelbar {
namespace {

// An array of eight chars without a NUL, so sizeof counts exactly the bytes stored.
constexpr char kMagic[8] = {'Z', 'E', 'L', 'B', 'A', 'R', 'S', 'C'};
// The magic, then version and body size as 32-bit numbers: 8 + 4 + 4 = 16 bytes.
constexpr std::size_t kHeaderSize = sizeof(kMagic) + 4 + 4;

// Every field of the record in its order. The layout of the image is this
// sequence: the order matters, and a change needs a new version.
template <class Config, class Visitor>
void visit_fields(Config& c, Visitor& v) {
  // Config is const when writing and plain when reading, so this one body serves both directions.
  // The sizes given with the texts are slot widths and therefore part of the layout.
  v.text(c.HostName, kHostNameSize);
  v.number(c.PortNumber);
  v.number(c.Protocol);
  v.number(c.CloseOnExit);
  v.number(c.WarnOnClose);
  v.number(c.PingInterval);
  v.text(c.RemoteCmd, kRemoteCmdSize);
  v.number(c.NoPTY);
  v.number(c.Compression);
  v.number(c.AgentFwd);
  v.number(c.Cipher);
  v.text(c.PublicKeyFile, kPublicKeyFileSize);
  v.number(c.SshProt);
  v.number(c.BuggyMAC);
  v.number(c.AuthTIS);
  v.text(c.TerminalType, kTerminalTypeSize);
  v.text(c.TerminalSpeed, kTerminalSpeedSize);
  v.environment(c.Environment);
  v.text(c.UserName, kUserNameSize);
  v.number(c.RFCEnviron);
  v.number(c.BackspaceIsDelete);
  v.number(c.RXVTHomeEnd);
  v.number(c.LinuxFunctionKeys);
  v.number(c.NoApplicationCursors);
  v.number(c.NoApplicationKeys);
  v.number(c.ApplicationCursorKeys);
  v.number(c.ApplicationKeypad);
  v.number(c.NetHackKeypad);
  v.number(c.AltF4);
  v.number(c.AltSpace);
  v.number(c.AltOnly);
  v.number(c.LdiscTerm);
  v.number(c.AlwaysOnTop);
  v.number(c.ScrollOnKey);
  v.number(c.ScrollOnDisp);
  v.number(c.ComposeKey);
  v.text(c.WinTitle, kWinTitleSize);
  v.number(c.ScrollbackLines);
  v.number(c.DECOriginMode);
  v.number(c.AutoWrapMode);
  v.number(c.LFImpliesCR);
  v.number(c.BlinkCur);
  v.number(c.Beep);
  v.number(c.ScrollBar);
  v.number(c.LockSize);
  v.number(c.BCE);
  v.number(c.BlinkText);
  v.number(c.WinNameAlways);
  v.number(c.TermWidth);
  v.number(c.TermHeight);
  v.text(c.Font, kFontSize);
  v.number(c.FontIsBold);
  v.number(c.FontHeight);
  v.number(c.FontCharSet);
  v.number(c.TryPalette);
  v.number(c.BoldAsColour);
  // The array lengths are fixed, so no count is stored: 22 colours take 66 bytes, and the 256 word
  // classes below take 512.
  for (auto& colour : c.Colour) v.colour(colour);
  v.number(c.MouseIsXterm);
  for (auto& word_class : c.Wordness) v.word_class(word_class);
  v.number(c.FontVTMode);
  v.number(c.KoiWinXlat);
  v.number(c.Xlat88592);
  v.number(c.Xlat88592CP852);
  v.text(c.CharacterSet, kCharacterSetSize);
  v.number(c.PreferUTF8);
  v.number(c.CapsLockCyr);
  v.text(c.WendlePager, kWendlePathSize);
  v.text(c.WendleEditor, kWendlePathSize);
  v.text(c.WendleConfig, kWendlePathSize);
  v.text(c.WendleDir, kWendlePathSize);
  v.text(c.WendleTmp, kWendlePathSize);
  v.number(c.WendleExit);
  v.number(c.ConnectTimeout);
  v.number(c.UseTLS);
  v.text(c.TLSFingerprint, kTLSFingerprintSize);
  v.number(c.MenuBar);
  v.number(c.ProgramTimeout);
  v.text(c.GmcpModules, kGmcpModulesSize);
  v.number(c.LineHoldMs);
  v.optional_colour(c.EchoColour);
}

// Low byte first on any machine: 0x01020304 is stored as 04 03 02 01.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t get_u32(const std::uint8_t* bytes) {
  // Each byte is widened before its shift; left as it is, it would promote to a signed int, which
  // cannot hold 0x80 shifted by 24.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Appends to a vector it does not own, which may already hold a header. Every method adds a number
// of bytes that does not depend on the value; body_size relies on this.
class ImageWriter {
 public:
  explicit ImageWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void number(int value) { put_u32(out_, static_cast<std::uint32_t>(value)); }
  void text(const std::string& value, int size) {
    std::string_view kept(value);
    // npos is the largest size_t, so a text without a NUL is limited by size - 1. That leaves at
    // least one NUL in the slot, which ImageReader::text insists on.
    kept = kept.substr(0, std::min(kept.find('\0'), static_cast<std::size_t>(size - 1)));
    slot(kept, static_cast<std::size_t>(size));
  }
  void environment(const std::vector<std::string>& entries) {
    std::string block;
    for (const std::string& entry : entries) {
      // An empty entry would read back as the end of the list, and a NUL inside one would split it
      // in two.
      if (entry.empty() || entry.find('\0') != std::string::npos) continue;
      // The 2 counts this entry's NUL and the one that ends the list. With 1000 bytes in the
      // block, an entry of 22 still fits; one of 23 ends the list there, dropping the later
      // entries too.
      if (block.size() + entry.size() + 2 > static_cast<std::size_t>(kEnvironmentSize)) break;
      block += entry;
      block += '\0';
    }
    slot(block, kEnvironmentSize);
  }
  void colour(const Rgb& colour) {
    out_.push_back(colour.red);
    out_.push_back(colour.green);
    out_.push_back(colour.blue);
  }
  void optional_colour(const std::optional<Rgb>& colour) {
    out_.push_back(colour ? 1 : 0);
    // Written even for none, as three zeros, to keep the width at four bytes. The parameter hides
    // the method of the same name, hence `this->`.
    this->colour(colour.value_or(Rgb{}));
  }
  void word_class(std::uint16_t value) {
    out_.push_back(static_cast<std::uint8_t>(value));
    out_.push_back(static_cast<std::uint8_t>(value >> 8));
  }

 private:
  // The bytes, then NULs to fill the slot.
  void slot(std::string_view bytes, std::size_t size) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    // The subtraction is unsigned, so `bytes` must not be longer than the slot; both callers stay
    // at least one byte below it.
    out_.insert(out_.end(), size - bytes.size(), 0);
  }
  std::vector<std::uint8_t>& out_;
};

// Steps through a body in the order ImageWriter wrote it. The first failure clears ok_ for good
// and makes later takes return null, so fields may be left half filled and count only once ok() is
// true.
class ImageReader {
 public:
  explicit ImageReader(std::span<const std::uint8_t> body) : body_(body) {}
  // Also requires that the whole body was consumed.
  bool ok() const { return ok_ && pos_ == body_.size(); }

  void number(int& value) {
    if (const std::uint8_t* bytes = take(4)) value = static_cast<int>(get_u32(bytes));
  }
  void text(std::string& value, int size) {
    const std::uint8_t* bytes = take(static_cast<std::size_t>(size));
    if (bytes == nullptr) return;
    const auto* begin = reinterpret_cast<const char*>(bytes);
    std::string_view slot(begin, static_cast<std::size_t>(size));
    std::size_t end = slot.find('\0');
    if (end == std::string_view::npos) {
      ok_ = false;
      return;
    }
    value.assign(slot.substr(0, end));
  }
  void environment(std::vector<std::string>& entries) {
    const std::uint8_t* bytes = take(kEnvironmentSize);
    if (bytes == nullptr) return;
    std::string_view block(reinterpret_cast<const char*>(bytes), kEnvironmentSize);
    entries.clear();
    std::size_t pos = 0;
    while (true) {
      std::size_t end = block.find('\0', pos);
      // Also reached when the last entry's NUL is the final byte of the slot: `pos` is then 1024
      // and no closing empty entry can follow.
      if (end == std::string_view::npos) {
        ok_ = false;
        return;
      }
      if (end == pos) return;  // the empty entry ends the list
      entries.emplace_back(block.substr(pos, end - pos));
      pos = end + 1;
    }
  }
  void colour(Rgb& colour) {
    if (const std::uint8_t* bytes = take(3)) colour = {bytes[0], bytes[1], bytes[2]};
  }
  void optional_colour(std::optional<Rgb>& colour) {
    const std::uint8_t* present = take(1);
    Rgb value;
    // Read whatever the flag says, because the three bytes are there in either case and the
    // position must move past them.
    this->colour(value);
    if (present != nullptr) colour = *present != 0 ? std::optional<Rgb>(value) : std::nullopt;
  }
  void word_class(std::uint16_t& value) {
    if (const std::uint8_t* bytes = take(2))
      value = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }

 private:
  const std::uint8_t* take(std::size_t count) {
    // pos_ never passes the end, so comparing with the remaining bytes cannot wrap, as adding
    // `count` to pos_ might.
    if (!ok_ || body_.size() - pos_ < count) {
      ok_ = false;
      return nullptr;
    }
    const std::uint8_t* bytes = body_.data() + pos_;
    pos_ += count;
    return bytes;
  }
  std::span<const std::uint8_t> body_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Measures the body by writing a default record, so the expected size follows visit_fields without
// a constant to maintain.
std::size_t body_size() {
  static_assert(sizeof(int) == 4);
  std::vector<std::uint8_t> body;
  ImageWriter writer(body);
  SessionConfig empty;
  visit_fields(std::as_const(empty), writer);
  return body.size();
}

}  // namespace

std::vector<std::uint8_t> settings_image(const SessionConfig& config) {
  std::vector<std::uint8_t> image(kMagic, kMagic + sizeof(kMagic));
  put_u32(image, kSettingsImageVersion);
  put_u32(image, 0);  // body size, filled below
  ImageWriter writer(image);
  visit_fields(config, writer);
  std::uint32_t size = static_cast<std::uint32_t>(image.size() - kHeaderSize);
  // The size is known only now; it replaces the zeros at bytes 12 to 15, in the byte order get_u32
  // expects.
  for (int i = 0; i < 4; ++i) image[sizeof(kMagic) + 4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  return image;
}

std::optional<SessionConfig> parse_settings_image(std::span<const std::uint8_t> image) {
  // The length test comes first, so the comparison and the header reads below stay within the
  // image.
  if (image.size() < kHeaderSize || std::memcmp(image.data(), kMagic, sizeof(kMagic)) != 0)
    return std::nullopt;
  if (get_u32(image.data() + sizeof(kMagic)) != kSettingsImageVersion) return std::nullopt;
  std::uint32_t size = get_u32(image.data() + sizeof(kMagic) + 4);
  // Bytes beyond the body are accepted and ignored; a shorter image is refused.
  if (size != body_size() || image.size() - kHeaderSize < size) return std::nullopt;
  // TLSInsecure is not part of the image, so it keeps its initial 0.
  SessionConfig config;
  ImageReader reader(image.subspan(kHeaderSize, size));
  visit_fields(config, reader);
  if (!reader.ok()) return std::nullopt;
  return config;
}

namespace {

bool write_all_at(int fd, const std::uint8_t* bytes, std::size_t count, off_t offset) {
  while (count > 0) {
    ssize_t written = pwrite(fd, bytes, count, offset);
    if (written < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure, since retrying without progress could loop forever.
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

bool read_all_at(int fd, std::uint8_t* bytes, std::size_t count, off_t offset) {
  while (count > 0) {
    // May return fewer bytes than asked, so the loop moves on by what arrived. The offset is
    // explicit, which leaves the descriptor's own position untouched.
    ssize_t got = pread(fd, bytes, count, offset);
    if (got < 0 && errno == EINTR) continue;
    // Here 0 means the file ended before `count` bytes were read.
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

}  // namespace

bool write_settings_image(int fd, const SessionConfig& config) {
  std::vector<std::uint8_t> image = settings_image(config);
  // Overwrites from offset 0 without truncating; the size in the header tells a reader where the
  // image stops.
  return write_all_at(fd, image.data(), image.size(), 0);
}

std::optional<SessionConfig> read_settings_image(int fd) {
  std::vector<std::uint8_t> image(kHeaderSize);
  if (!read_all_at(fd, image.data(), kHeaderSize, 0)) return std::nullopt;
  std::uint32_t size = get_u32(image.data() + sizeof(kMagic) + 4);
  // Checked before the resize, so a damaged header cannot demand a buffer of up to 4 GiB.
  if (size != body_size()) return std::nullopt;
  image.resize(kHeaderSize + size);
  if (!read_all_at(fd, image.data() + kHeaderSize, size, kHeaderSize)) return std::nullopt;
  // Magic and version are checked only here, once the whole image is in memory.
  return parse_settings_image(image);
}

}  // namespace zelbar
