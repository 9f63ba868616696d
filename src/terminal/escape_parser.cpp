// The parser for any sink reached through the ParserSink interface.
#include "terminal/escape_parser_impl.h"

namespace zelbar {

template class EscapeParser<ParserSink>;

}  // namespace zelbar
