// Builds scene objects from scene data (JSON). Everything is checked before anything starts: a
// file with any error is refused with "file: /json/pointer: what is wrong" and nothing of it runs.
//
// A scene file:
//   { "objects": [ { "name": "Canvas", "tag": "UI", "active": true,
//                    "transform": { "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1,
//                    1] }, "components": [ { "class": "Text", "enabled": true, "text": "Hello" } ],
//                    "children": [ ... ] } ] }
// Rotation is Euler angles in degrees. Component keys other than "class" and "enabled" are the
// class's scene fields. Object references are paths from a root object ("Canvas/HUD/Label").
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/JsonValue.h"

namespace ts {

class GameObject;
class Scene;

struct BuiltObjects {
  std::vector<std::unique_ptr<GameObject>> objects;  // every object made, parents first
  std::string error;                                 // empty when the data was sound
};

class SceneReader {
 public:
  // Reads the file; on any error the result holds no objects and the error names the file.
  // Where the build packed the file (JsonPack.h) and the pack was made from the file as it is
  // now, the pack is read instead, which holds the same values. A folder that holds the file's
  // pack in its place ("scenes/NAME.pack" for "scenes/NAME.json", as the browser's data does) has
  // that pack read.
  // With `single`, the file is one object (a resource) instead of a scene with an "objects"
  // array, and paths start at that object.
  static BuiltObjects ReadFile(const std::string& path, Scene* scene, bool single = false);
  // Builds from parsed data; `source` names the data in messages.
  static BuiltObjects Build(const JsonValue& data, const std::string& source, Scene* scene,
                            bool single = false);
  // Builds from data made in code: it is written out and read back as a file would be.
  static BuiltObjects Build(const nlohmann::json& data, const std::string& source, Scene* scene,
                            bool single = false);

  // Where the build's packs are: "DIR/scenes/gameplay.json" is packed as
  // "FOLDER/scenes/gameplay.pack". Empty: packs are never looked for.
  static void SetPackFolder(std::string folder);
  static const std::string& packFolder();
  // The pack that would stand for the data file at `path` ("" with no pack folder).
  static std::string PackPathOf(const std::string& path);

 private:
  // Makes the objects; it holds them in the building state the loader alone may set.
  class Builder;
};

}  // namespace ts
