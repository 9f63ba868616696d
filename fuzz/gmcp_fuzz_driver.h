// GMCP messages from a hostile server, straight into a whole client: the
// kept bodies, the vitals and room tracking, the automap, MUME's editing
// messages (edit sessions on the recording platform), the GMCP triggers,
// "#gmcp" and the evaluator's "gmcp". Shared by the fuzzer and the test
// that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelbar {

// The input is records separated by line feeds: "Package.Message [json]"
// is a message; "?path" reads (gmcp "path"); "!" lists with #gmcp; "~"
// ends the oldest editor. Empty when every step kept the terminal's
// invariants; else what broke.
std::string drive_gmcp(const std::uint8_t* data, std::size_t size);

}  // namespace zelbar
