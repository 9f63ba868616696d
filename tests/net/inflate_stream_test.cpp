// Inflation in bounded steps: a small input that inflates to megabytes comes
// out in pieces of at most one step, every byte intact; corrupt input names
// the zlib error.
#include "net/inflate_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace zelbar::testing {
namespace {

// compressBound gives the worst-case length for the buffer; compress then overwrites size with the
// length really written, and the resize cuts off the unused tail.
std::string deflate_all(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
           static_cast<uLong>(text.size()));
  out.resize(size);
  return out;
}

TEST(InflateStream, ABombComesOutInBoundedStepsAndWhole) {
  const std::string text(8 * 1024 * 1024, 'a');
  const std::string compressed = deflate_all(text);
  ASSERT_LT(compressed.size(), 64u * 1024);
  InflateStream stream;
  stream.add(compressed.data(), compressed.size());
  std::string out;
  int steps = 0;
  InflateStream::Result result = InflateStream::Result::Ok;
  while (result == InflateStream::Result::Ok && stream.has_work()) {
    std::size_t before = out.size();
    result = stream.step(out);
    ASSERT_LE(out.size() - before, kInflateStepBytes);
    ++steps;
  }
  EXPECT_EQ(result, InflateStream::Result::End);
  // No step may exceed the limit, so reaching the whole text in exactly this many steps means that
  // each one was full and that End came with the last bytes, not in an extra empty step.
  EXPECT_EQ(steps, static_cast<int>(text.size() / kInflateStepBytes));
  EXPECT_TRUE(out == text);
  EXPECT_EQ(stream.inflated_bytes(), text.size());
  EXPECT_EQ(stream.compressed_bytes(), compressed.size());
}

TEST(InflateStream, BytesAfterTheEndAreTrailingAndErrorsAreNamed) {
  // The plain bytes arrive in the same add as the compressed ones, so the stream must notice the
  // end itself and keep what follows out of the output.
  std::string compressed = deflate_all("room\r\n") + "plain";
  InflateStream stream;
  stream.add(compressed.data(), compressed.size());
  std::string out;
  EXPECT_EQ(stream.step(out), InflateStream::Result::End);
  EXPECT_EQ(out, "room\r\n");
  EXPECT_EQ(stream.take_trailing(), "plain");

  InflateStream corrupt;
  // The first two bytes pass as a zlib header, so this input fails only at its first block, while
  // "hello" below already fails the header check.
  corrupt.add("\x78\x9c\xff\xff", 4);
  EXPECT_EQ(corrupt.step(out), InflateStream::Result::Error);
  EXPECT_EQ(corrupt.error(), "Z_DATA_ERROR: invalid block type");
  InflateStream bad_header;
  bad_header.add("hello", 5);
  EXPECT_EQ(bad_header.step(out), InflateStream::Result::Error);
  EXPECT_EQ(bad_header.error(), "Z_DATA_ERROR: incorrect header check");
}

}  // namespace
}  // namespace zelbar::testing
