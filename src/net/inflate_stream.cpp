/*
 * Passes queued compressed bytes through zlib and appends the plain bytes to the caller's string.
 * add() extends the queue and step() consumes it from the front, keeping what zlib has not taken.
 * The end of the stream and an error are both final: later steps repeat that result without
 * calling zlib.
 */
#include "net/inflate_stream.h"

#include <zlib.h>

#include <cstring>

namespace zelbar {

struct InflateStream::Zlib {
  z_stream stream{};
  // inflateEnd() may run only on a stream that inflateInit() has set up.
  bool ready = false;
  ~Zlib() {
    if (ready) inflateEnd(&stream);
  }
};

namespace {

const char* zlib_code_name(int code) {
  switch (code) {
    case Z_DATA_ERROR: return "Z_DATA_ERROR";
    case Z_STREAM_ERROR: return "Z_STREAM_ERROR";
    case Z_MEM_ERROR: return "Z_MEM_ERROR";
    case Z_NEED_DICT: return "Z_NEED_DICT";
    case Z_BUF_ERROR: return "Z_BUF_ERROR";
    default: return "zlib error";
  }
}

}  // namespace

InflateStream::InflateStream() : zlib_(std::make_unique<Zlib>()) {
  zlib_->ready = inflateInit(&zlib_->stream) == Z_OK;
  // The failure is stored so that the first step() reports it.
  if (!zlib_->ready) error_ = "Z_MEM_ERROR (cannot start inflating)";
}

InflateStream::~InflateStream() = default;

void InflateStream::add(const char* bytes, std::size_t count) {
  input_.append(bytes, count);
  compressed_ += count;
}

InflateStream::Result InflateStream::step(std::string& out, std::size_t max_out) {
  if (!error_.empty()) return Result::Error;
  if (ended_) return Result::End;
  output_was_full_ = false;
  std::size_t start = out.size();
  // The string grows to the limit so that zlib can write straight into it, and is cut back
  // afterwards to what was produced.
  out.resize(start + max_out);
  z_stream& z = zlib_->stream;
  // The pointers are set anew in each step because appending and erasing can move the string's
  // storage.
  z.next_in = reinterpret_cast<Bytef*>(input_.data());
  z.avail_in = static_cast<uInt>(input_.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data() + start);
  z.avail_out = static_cast<uInt>(max_out);
  // At least one call even without input: the last step may have left
  // inflated bytes inside zlib when its output filled.
  int code;
  do code = inflate(&z, Z_NO_FLUSH);
  while (z.avail_out > 0 && code == Z_OK && z.avail_in > 0);
  std::size_t produced = max_out - z.avail_out;
  out.resize(start + produced);
  inflated_ += produced;
  // avail_in is what zlib left: of 100 queued bytes with 30 left, the first 70 go.
  input_.erase(0, input_.size() - z.avail_in);
  if (code == Z_STREAM_END) {
    ended_ = true;
    return Result::End;
  }
  // Z_BUF_ERROR only says that no progress was possible: more input is needed.
  if (code != Z_OK && code != Z_BUF_ERROR) {
    error_ = std::string(zlib_code_name(code)) + (z.msg != nullptr ? std::string(": ") + z.msg : "");
    return Result::Error;
  }
  output_was_full_ = z.avail_out == 0;
  return Result::Ok;
}

std::string InflateStream::take_trailing() {
  std::string trailing;
  trailing.swap(input_);
  // add() counted these bytes, but they lie outside the compressed stream.
  compressed_ -= trailing.size();
  return trailing;
}

}  // namespace zelbar
