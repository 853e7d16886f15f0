#pragma once

#include <cstddef>
#include <vector>

namespace zorvek {

// Renumbers the pages 1..N as one sequence and tells each page the count N.
template <class Page>
void number_pages(std::vector<Page>& pages) {
  const int count = static_cast<int>(pages.size());
  for (int index = 0; index < count; ++index) {
    pages[static_cast<std::size_t>(index)].page_number = index + 1;
    pages[static_cast<std::size_t>(index)].page_count = count;
  }
}

}  // namespace zorvek
