// Writes the packed form of a JSON data file (platform/core/JsonPack.h), stamped with the file's
// size and modification time, so the loader can tell that the pack stands for the file as it is.
// Run by the build for every generated scene: pack_json [--columns] IN.json OUT.pack. The window's
// build packs them inline, the quickest to read; the browser's in columns, the smallest to
// download.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/DataFile.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/JsonPack.h"

int main(int argc, char** argv) {
  const bool columns = argc == 4 && std::string_view(argv[1]) == "--columns";
  if (argc != 3 && !columns) {
    std::fprintf(stderr, "usage: pack_json [--columns] IN.json OUT.pack\n");
    return 2;
  }
  const std::string in = argv[argc - 2], out = argv[argc - 1];
  ts::JsonPackStamp stamp;
  std::string text;
  if (const std::string error = ts::ReadDataFile(in, text);
      !error.empty() || !ts::StampOfFile(in, stamp)) {
    std::fprintf(stderr, "%s: %s\n", in.c_str(), error.empty() ? "cannot be read" : error.c_str());
    return 1;
  }
  const ts::JsonDocument document = ts::JsonDocument::Parse(std::move(text));
  if (!document.ok()) {
    std::fprintf(stderr, "%s: %s\n", in.c_str(), document.error().c_str());
    return 1;
  }
  const std::string packed = ts::PackJson(
      document.root(), stamp, columns ? ts::JsonPackLayout::Columns : ts::JsonPackLayout::Inline);
  if (packed.empty()) {
    std::fprintf(stderr, "%s: nests deeper than a pack holds\n", in.c_str());
    return 1;
  }
  // Written aside and renamed into place: two builds of one tree never leave half a pack.
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  const std::string aside = out + ".part";
  {
    std::ofstream file(aside, std::ios::binary | std::ios::trunc);
    file.write(packed.data(), static_cast<std::streamsize>(packed.size()));
    if (!file.flush()) {
      std::fprintf(stderr, "%s: cannot be written\n", aside.c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(aside, out, error);
  if (error) {
    std::fprintf(stderr, "%s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }
  return 0;
}
