/*
 * Builds the help viewer's pages from the command table and the topic sections, and tests a page
 * against a search text.
 */
#include "frontend/help_pages.h"

#include <algorithm>
#include <cctype>

#include "engine/command_table.h"
#include "engine/help_texts.h"

namespace zelbar {

namespace {

bool contains_ignoring_case(std::string_view text, std::string_view query) {
  auto same = [](char a, char b) {
    // tolower is defined for unsigned char values and EOF, so a negative char must be cast first.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  return std::search(text.begin(), text.end(), query.begin(), query.end(), same) != text.end();
}

}  // namespace

std::vector<HelpPage> help_pages() {
  std::vector<HelpPage> pages;
  const auto& table = command_table();
  // A command without a name gets the title "#(expr)".
  for (std::size_t row = 0; row < table.size(); ++row)
    pages.push_back({"#" + std::string(table[row].name.empty() ? "(expr)" : table[row].name),
                     command_help_page(row)});
  // Sections not marked as topics get no page.
  for (const HelpSection& section : help_sections())
    if (section.topic)
      pages.push_back({std::string(section.name), topic_help_page(section)});
  return pages;
}

bool page_matches(const HelpPage& page, std::string_view query) {
  return contains_ignoring_case(page.title, query) || contains_ignoring_case(page.text, query);
}

}  // namespace zelbar
