#include "console/tty_cursor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "charset/code_width.h"

namespace zelbar {

namespace {

constexpr unsigned char kEsc = 0x1B;

std::string sequence(long long n, char final_byte) {
  char text[32];
  int length = std::snprintf(text, sizeof text, "\x1b[%lld%c", n, final_byte);
  return std::string(text, static_cast<std::size_t>(length));
}

bool is_printed(unsigned char byte) { return byte >= 0x20 && byte != 0x7F; }

long long floor_div(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

TtyCursor::TtyCursor(OutputBuffer& out, int columns, bool newline_returns, const OutputEncoder* encoder)
    : out_(out), encoder_(encoder), columns_(std::max(columns, 1)), newline_returns_(newline_returns) {}

void TtyCursor::write(std::string_view bytes) {
  // Asked once a write: the session's set cannot change inside one.
  converting_ = encoder_ && !(unconverted_while_ && unconverted_while_());
  std::size_t run = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (state_ == State::Ground) {
      std::size_t end = i;
      while (end < bytes.size() && is_printed(static_cast<unsigned char>(bytes[end]))) ++end;
      if (end > i) {
        printed(run_cells(bytes.substr(i, end - i)));
        i = end - 1;
        continue;
      }
    }
    auto byte = static_cast<unsigned char>(bytes[i]);
    // A backspace that has to go back over the row edge: the terminal's own
    // would stop there (or, at the margin, go one cell too far).
    if (byte == '\b' && state_ == State::Ground && line_cells_ > 0 && (column_ == 0 || wrap_pending_)) {
      emit_text(bytes.substr(run, i - run));
      backspace_across_rows();
      run = i + 1;
      continue;
    }
    // The driver's output processing may be off: LF returns the carriage
    // here, as it did there.
    if (byte == '\n' && newline_returns_ && state_ == State::Ground) {
      emit_text(bytes.substr(run, i - run));
      emit(column_ != 0 || wrap_pending_ ? "\r\n" : "\n");
      run = i + 1;
    }
    track(byte);
  }
  emit_text(bytes.substr(run));
}

void TtyCursor::set_columns(int columns) {
  columns_ = std::max(columns, 1);
  // A terminal that rewraps its lines keeps the cursor after the same cells.
  wrap_pending_ = line_cells_ > 0 && line_cells_ % columns_ == 0;
  column_ = wrap_pending_ ? columns_ - 1 : static_cast<int>(line_cells_ % columns_);
}

void TtyCursor::track(unsigned char byte) {
  // A control ends a character it cuts short.
  decoder_.reset();
  switch (state_) {
    case State::Ground:
      if (byte == kEsc) {
        state_ = State::Escape;
      } else if (byte == '\r') {
        column_ = 0;
        wrap_pending_ = false;
        line_cells_ = 0;
      } else if (byte == '\n' || byte == '\v' || byte == '\f') {
        if (byte == '\n' && newline_returns_) column_ = 0;
        wrap_pending_ = false;
        line_cells_ = 0;
      } else if (byte == '\b') {
        column_ = std::max(column_ - 1, 0);
        line_cells_ = std::max(line_cells_ - 1, 0LL);
      } else if (byte == '\t') {
        int next = std::min((column_ / 8 + 1) * 8, columns_ - 1);
        line_cells_ += next - column_;
        column_ = next;
        wrap_pending_ = false;
      } else if (is_printed(byte)) {
        printed(1);
      }
      break;
    case State::Escape:
      state_ = State::Ground;
      if (byte == '[') {
        state_ = State::Csi;
        parameters_.clear();
      } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        state_ = State::String;
      } else if (byte >= 0x20 && byte <= 0x2F) {
        state_ = State::EscapeIntermediate;
      } else if (byte == 'c' || byte == 'E') {  // RIS, NEL
        column_ = 0;
        wrap_pending_ = false;
        line_cells_ = 0;
      } else if (byte == 'D' || byte == 'M') {  // IND, RI
        wrap_pending_ = false;
      }
      break;
    case State::EscapeIntermediate:
      if (byte < 0x20 || byte > 0x2F) state_ = State::Ground;
      break;
    case State::Csi:
      if (byte >= 0x40 && byte <= 0x7E) {
        control_sequence(byte);
        state_ = State::Ground;
      } else if (byte == kEsc) {
        state_ = State::Escape;
      } else if (byte == 0x18 || byte == 0x1A) {  // CAN, SUB
        state_ = State::Ground;
      } else if (byte >= 0x30 && byte <= 0x3F && parameters_.size() < 32) {
        parameters_.push_back(static_cast<char>(byte));
      }
      break;
    case State::String:
      if (byte == 0x07) state_ = State::Ground;
      if (byte == kEsc) state_ = State::StringEscape;
      break;
    case State::StringEscape:
      state_ = State::Escape;
      if (byte == '\\') state_ = State::Ground;
      else track(byte);
      break;
  }
}

// The cells of n printed characters, from where the next one goes (the
// start of the next row while a wrap is pending).
// A wide character takes two cells, a combining mark none (it joins the
// cell before), an invalid stretch the one cell of its U+FFFD.
long long TtyCursor::run_cells(std::string_view run) {
  if (!utf8_text()) return static_cast<long long>(run.size());
  long long n = 0;
  for (std::size_t i = 0; i < run.size();) {
    const Utf8Decoder::Step step = decoder_.feed(static_cast<unsigned char>(run[i]));
    if (step != Utf8Decoder::Step::INVALID_AGAIN) ++i;
    if (step == Utf8Decoder::Step::MORE) continue;
    n += step == Utf8Decoder::Step::CODE ? code_width(decoder_.code()) : 1;
  }
  return n;
}

void TtyCursor::printed(long long n) {
  if (n == 0) return;
  const long long start = wrap_pending_ ? 0 : column_;
  const long long last = (start + n - 1) % columns_;
  wrap_pending_ = last == columns_ - 1;
  column_ = static_cast<int>(wrap_pending_ ? last : last + 1);
  line_cells_ += n;
}

void TtyCursor::backspace_across_rows() {
  if (!wrap_pending_) emit("\x1b[A");
  emit(sequence(columns_, 'G'));
  column_ = columns_ - 1;
  wrap_pending_ = false;
  --line_cells_;
}

int TtyCursor::csi_parameter(int index, int fallback) const {
  std::size_t at = 0;
  for (int i = 0; i < index; ++i) {
    at = parameters_.find(';', at);
    if (at == std::string::npos) return fallback;
    ++at;
  }
  int value = std::atoi(parameters_.c_str() + at);
  return value > 0 ? value : fallback;
}

void TtyCursor::control_sequence(unsigned char final_byte) {
  // Private sequences (modes, queries) leave the cursor where it is.
  if (!parameters_.empty() && (parameters_[0] < '0' || parameters_[0] > ';')) return;
  // SGR, the commonest, moves nothing.
  if (final_byte == 'm') return;
  const int n = csi_parameter(0, 1);
  switch (final_byte) {
    case 'C':  // CUF
      column_ = std::min(column_ + n, columns_ - 1);
      line_cells_ += n;
      break;
    case 'D':  // CUB
      column_ = std::max(column_ - n, 0);
      line_cells_ = std::max(line_cells_ - n, 0LL);
      break;
    case 'G':  // CHA
    case '`':  // HPA
      column_ = std::clamp(n - 1, 0, columns_ - 1);
      line_cells_ = column_;
      break;
    case 'H':  // CUP
    case 'f':  // HVP
      column_ = std::clamp(csi_parameter(1, 1) - 1, 0, columns_ - 1);
      line_cells_ = column_;
      break;
    case 'E':  // CNL
    case 'F':  // CPL
      column_ = 0;
      line_cells_ = 0;
      break;
    case 'A':  // CUU
    case 'B':  // CUD
    case 'd':  // VPA
      break;
    default:
      return;  // SGR, erasures and the rest keep a pending wrap
  }
  wrap_pending_ = false;
}

void TtyCursor::move_by(long long cells) {
  long long target = column_ + (wrap_pending_ ? 1 : 0) + cells;
  long long rows = floor_div(target, columns_);
  long long column = target - rows * columns_;
  if (rows < 0) emit(sequence(-rows, 'A'));
  // Down by line feeds: at the bottom they scroll, where CUD would stop.
  for (long long i = 0; i < rows; ++i) emit("\n");
  if (rows != 0 || wrap_pending_ || column != column_) emit(sequence(column + 1, 'G'));
  column_ = static_cast<int>(column);
  wrap_pending_ = false;
  line_cells_ = std::max(line_cells_ + cells, 0LL);
}

void TtyCursor::terminal_move_cursor(int n) {
  if (n != 0) move_by(n);
}

void TtyCursor::terminal_insert_cells(int n) {
  if (n == 0) return;
  // At the margin with the wrap to come, the cells in question are those
  // of the next row.
  if (wrap_pending_) move_by(0);
  if (n > 0) {
    emit(sequence(n, '@'));  // ICH
    return;
  }
  const long long count = -static_cast<long long>(n);
  if (column_ + count <= columns_)
    emit(sequence(count, 'P'));  // DCH
  else
    emit("\x1b[J");  // ED: the cells run on past this row; the input line is the last text shown
}

void TtyCursor::emit(std::string_view bytes) { out_.append(bytes); }

void TtyCursor::emit_text(std::string_view text) {
  if (text.empty()) return;
  if (!converting_) {
    out_.append(text);
    return;
  }
  encoded_.clear();
  encoder_->encode(text, encoded_);
  out_.append(encoded_);
}

}  // namespace zelbar
