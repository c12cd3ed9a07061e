/*
 * Keeps one process-wide table of named addresses and one handler, and opens a link by looking its
 * name up, checking the scheme, logging the address and passing it on. Configure and SetHandler
 * each replace what was set before, in either order; until both have run, Open only logs.
 */
#include "platform/core/Links.h"

#include "platform/core/Log.h"

namespace ts {

namespace {

std::map<std::string, std::string>& Addresses() {
  static std::map<std::string, std::string> addresses;
  return addresses;
}

std::function<void(const std::string&)>& Handler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

// A match at position 0 only, so a case-sensitive prefix test; a name without an address fails it
// too.
bool IsWebAddress(const std::string& address) {
  return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

}  // namespace

std::string Links::Address(const std::string& name) {
  const auto found = Addresses().find(name);
  return found == Addresses().end() ? std::string() : found->second;
}

void Links::Configure(std::map<std::string, std::string> addresses) {
  Addresses() = std::move(addresses);
}

void Links::Open(const std::string& name) {
  const std::string address = Address(name);
  if (!IsWebAddress(address)) {
    Log::Write("Links: no web address configured for \"" + name + "\"");
    return;
  }
  Log::Write("Links: open " + address);
  if (Handler()) Handler()(address);
}

void Links::SetHandler(std::function<void(const std::string&)> handler) {
  Handler() = std::move(handler);
}

}  // namespace ts
