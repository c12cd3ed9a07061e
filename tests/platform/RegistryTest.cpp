/*
 * Checks what a class takes over from its base at registration, and what happens when the base is
 * not there. Two pairs of probe components go through the one global registry: in the first pair
 * the base is left out, in the second it is registered before its heir.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace ts {
namespace {

// Never registered: a subclass that inherits from it must not register either.
class UnlistedBase : public Component {
 public:
  float grip = 0;
  static void Describe(ClassBuilder<UnlistedBase>& c) { c.field(TS_NAMED(UnlistedBase, grip)); }
};

class OrphanProbe : public UnlistedBase {
 public:
  int count = 0;
  static void Describe(ClassBuilder<OrphanProbe>& c) {
    // inherit needs the base to be in the registry already, so the order of the Register calls
    // decides whether this works.
    c.inherit<UnlistedBase>().field(TS_NAMED(OrphanProbe, count));
  }
};

class ListedBase : public Component {
 public:
  float grip = 0;
  void Brake() { grip = 1; }
  static void Describe(ClassBuilder<ListedBase>& c) {
    c.field(TS_NAMED(ListedBase, grip)).op(TS_NAMED(ListedBase, Brake));
  }
};

class HeirProbe : public ListedBase {
 public:
  int count = 3;
  static void Describe(ClassBuilder<HeirProbe>& c) {
    c.inherit<ListedBase>().field(TS_NAMED(HeirProbe, count));
  }
};

TEST(RegistryTest, InheritingFromAnUnregisteredBaseFailsAndRegistersNothing) {
  try {
    Registry::Global().Register<OrphanProbe>("OrphanProbe");
    FAIL() << "registering a class before its base went through";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"OrphanProbe\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("base class is not registered"), std::string::npos);
  }
  // The failed attempt must leave no trace under either the name or the type.
  EXPECT_EQ(Registry::Global().Find("OrphanProbe"), nullptr);
  EXPECT_EQ(Registry::Global().Find<OrphanProbe>(), nullptr);
}

TEST(RegistryTest, AClassRegisteredAfterItsBaseTakesTheBasesFieldsAndOperations) {
  Registry::Global().Register<ListedBase>("ListedBase");
  const ClassInfo& heir = Registry::Global().Register<HeirProbe>("HeirProbe");
  ASSERT_NE(heir.FindField("grip"), nullptr);
  ASSERT_NE(heir.FindField("count"), nullptr);
  ASSERT_NE(heir.FindOp("Brake"), nullptr);

  HeirProbe probe;
  // Brake is declared on the base and sets its grip to 1; both are reached here through the heir's
  // own entry.
  heir.FindOp("Brake")->call(probe, OpArg{});
  EXPECT_EQ(heir.FindField("grip")->read(probe).Describe(), "1");
  EXPECT_EQ(heir.FindField("count")->read(probe).Describe(), "3");
}

}  // namespace
}  // namespace ts
