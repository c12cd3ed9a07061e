// Store pages and other web links the game opens. Addresses are configured by name
// (data/config.json "links"), never built from input; opening one hands it to the system's handler,
// which the windowed program installs. Headless runs only log what they would open.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace ts {

class Links {
 public:
  // The configured address of `name`, or "" when there is none.
  static std::string Address(const std::string& name);
  static void Configure(std::map<std::string, std::string> addresses);
  // Opens the configured link `name`: only http and https addresses are passed on.
  static void Open(const std::string& name);
  // How the system opens an address; none headless.
  static void SetHandler(std::function<void(const std::string&)> handler);
};

}  // namespace ts
