// The texts read from the source, each kept once in the order first met;
// stocks and the condition dialog refer to them by index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace candora {

class TextPool {
 public:
  // The index of text, added when new.
  int32_t intern(const std::u16string& text) {
    auto it = index_.find(text);
    if (it != index_.end()) return it->second;
    texts_.push_back(std::make_unique<std::u16string>(text));
    int32_t i = static_cast<int32_t>(texts_.size()) - 1;
    index_.emplace(text, i);
    return i;
  }
  int32_t size() const { return static_cast<int32_t>(texts_.size()); }
  // A text by index, nullptr outside the pool. Its address lives as long as the pool.
  const std::u16string* at(int32_t i) const {
    return i >= 0 && i < size() ? texts_[i].get() : nullptr;
  }

 private:
  std::vector<std::unique_ptr<std::u16string>> texts_;
  std::unordered_map<std::u16string, int32_t> index_;
};

}  // namespace candora
