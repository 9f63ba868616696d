// The pages of the window's help viewer: every command and every topic that
// "#help" shows, and which of them a search finds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelbar {

struct HelpPage {
  std::string title;  // "#alias", or a topic's word
  std::string text;   // as "#help" shows it, LF line ends
};

// Commands in command table order, then the topics.
std::vector<HelpPage> help_pages();

// Whether the page's title or text holds the query, ignoring ASCII case; an
// empty query finds every page.
bool page_matches(const HelpPage& page, std::string_view query);

}  // namespace zelbar
