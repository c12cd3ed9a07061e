// A fresh data folder for one test: made with a unique name under the system's temporary folder,
// so tests running side by side never share one, and removed with everything in it at the end.
// Engines read scenes/ and resources/ below it; stores and screenshots may go there too.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace ts {

class TempData {
 public:
  // `label` shows in the folder's name, to tell which test left it when one crashes.
  explicit TempData(const std::string& label = "data") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("trackside-" + label + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder " + pattern);
    }
    path_ = pattern;
  }
  ~TempData() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempData(const TempData&) = delete;
  TempData& operator=(const TempData&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Where `name` (a path relative to the folder) is.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // The names in the folder itself, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Writes `text` to `name`, making the folders on the way; returns the file's path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file.string();
  }
  // Writes the scene `scene` (scenes/<scene>.json) that an engine on this folder loads by name.
  std::string WriteScene(const std::string& scene, const std::string& text) const {
    return Write("scenes/" + scene + ".json", text);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace ts
