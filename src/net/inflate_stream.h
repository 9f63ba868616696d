// The server-to-client compression of MCCP2: a zlib stream that starts
// after IAC SB COMPRESS2 IAC SE. Inflation goes in bounded steps, so that a
// few bytes that inflate to gigabytes cannot hold the main loop or the
// memory: what is left of the input waits for the next step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zelbar {

// Output of one step at most.
inline constexpr std::size_t kInflateStepBytes = 64 * 1024;

class InflateStream {
 public:
  enum class Result {
    Ok,     // all input taken, or the step's output is full (see has_input)
    End,    // the compressed stream ended; take_trailing() is plain data
    Error,  // error() names it
  };

  InflateStream();
  ~InflateStream();
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  // Queues compressed bytes.
  void add(const char* bytes, std::size_t count);
  // Inflates what is queued into out (appending at most max_out bytes).
  Result step(std::string& out, std::size_t max_out = kInflateStepBytes);
  // Queued input remains, or the last step stopped on a full output.
  bool has_work() const { return !input_.empty() || output_was_full_; }
  // The bytes after the end of the compressed stream.
  std::string take_trailing();
  const std::string& error() const { return error_; }

  std::uint64_t compressed_bytes() const { return compressed_; }
  std::uint64_t inflated_bytes() const { return inflated_; }

 private:
  struct Zlib;
  std::unique_ptr<Zlib> zlib_;
  std::string input_;
  bool output_was_full_ = false;
  bool ended_ = false;
  std::string error_;
  std::uint64_t compressed_ = 0;
  std::uint64_t inflated_ = 0;
};

}  // namespace zelbar
