/*
 * Exercises class registration through the global registry: a probe's Describe binds its members
 * on a builder, Register turns that into a ClassInfo, and the tests read fields and call
 * operations on live objects through it. The registry is shared and nothing here empties it, so
 * the tests register probe classes of their own, and the check on registration order looks only at
 * the end of the class list. A base must be registered before its heir; one test breaks that order
 * on purpose and another keeps it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Slider.h"

namespace ts {
namespace {

// Never registered: a subclass that inherits from it must not register either.
class UnlistedBase : public Component {
 public:
  float grip = 0;
  static void Describe(ClassBuilder<UnlistedBase>& c) { c.TS_FIELDS(UnlistedBase, grip); }
};

class OrphanProbe : public UnlistedBase {
 public:
  int count = 0;
  static void Describe(ClassBuilder<OrphanProbe>& c) {
    c.inherit<UnlistedBase>().TS_FIELDS(OrphanProbe, count);
  }
};

class ListedBase : public Component {
 public:
  float grip = 0;
  // Leaves its mark in grip, so a call made through an heir's ClassInfo can be checked by reading
  // the inherited field back as 1.
  void Brake() { grip = 1; }
  static void Describe(ClassBuilder<ListedBase>& c) {
    c.TS_FIELDS(ListedBase, grip).TS_OPS(ListedBase, Brake);
  }
};

class HeirProbe : public ListedBase {
 public:
  // Starts at 3, which grip never holds, so a read that landed on the wrong member would show.
  int count = 3;
  static void Describe(ClassBuilder<HeirProbe>& c) {
    c.inherit<ListedBase>().TS_FIELDS(HeirProbe, count);
  }
};

// Each list macro binds every member it names, in order, under the member's own name, and mixes
// with the builder's other calls.
class ListProbe : public Component {
 public:
  int first = 1;
  float second = 2;
  std::string third = "three";
  int fourth = 4;
  static int shared;
  static bool flag;
  std::vector<std::string> calls;
  void Ring() { calls.push_back("Ring"); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  static void Describe(ClassBuilder<ListProbe>& c) {
    // The third field goes through the plain field call, with its list of words, between two list
    // macros; the field order must hold across both ways of binding.
    c.TS_FIELDS(ListProbe, first, second)
        .field(TS_NAMED(ListProbe, third), {"three", "four"})
        .TS_FIELDS(ListProbe, fourth)
        .TS_STATIC_FIELDS(ListProbe, shared, flag)
        .TS_OPS(ListProbe, Ring, Count);
  }
};
// The in-class declarations give these two no storage, so they are defined here. The test expects
// to read back 5 and true.
int ListProbe::shared = 5;
bool ListProbe::flag = true;

class RegisteredFirst : public Component {
 public:
  static void Describe(ClassBuilder<RegisteredFirst>&) {}
};
class RegisteredSecond : public Component {
 public:
  static void Describe(ClassBuilder<RegisteredSecond>&) {}
};

std::vector<std::string> FieldNames(const ClassInfo& info) {
  std::vector<std::string> names;
  for (const FieldInfo& f : info.fields) names.push_back(f.name);
  return names;
}

std::vector<std::string> OpNames(const ClassInfo& info) {
  std::vector<std::string> names;
  // Joins name and argument kind, so one list comparison covers names, order and argument types.
  for (const OpInfo& op : info.ops) names.push_back(op.name + ":" + ArgKindName(op.arg));
  return names;
}

TEST(RegistryTest, ListMacrosBindEachMemberUnderItsOwnNameInOrder) {
  const ClassInfo& info = Registry::Global().Register<ListProbe>("ListProbe");
  EXPECT_EQ(FieldNames(info), (std::vector<std::string>{"first", "second", "third", "fourth"}));
  ASSERT_EQ(info.staticFields.size(), 2u);
  EXPECT_EQ(info.staticFields[0].name, "shared");
  EXPECT_EQ(info.staticFields[1].name, "flag");
  EXPECT_EQ(info.staticFields[0].read().Describe(), "5");
  EXPECT_EQ(info.staticFields[1].read().Describe(), "true");
  EXPECT_EQ(OpNames(info),
            (std::vector<std::string>{"Ring:" + std::string(ArgKindName(ArgKind::None)),
                                      "Count:" + std::string(ArgKindName(ArgKind::Int))}));

  // The values change after registration, so the reads must come from this object and not from
  // defaults noted earlier; second keeps its initial 2.
  ListProbe probe;
  probe.first = 11;
  probe.fourth = 44;
  EXPECT_EQ(info.FindField("first")->read(probe).Describe(), "11");
  EXPECT_EQ(info.FindField("second")->read(probe).Describe(), "2");
  EXPECT_EQ(info.FindField("fourth")->read(probe).Describe(), "44");
  // Ring gets an empty argument, while the 3 must reach Count as its int and come out as "Count
  // 3".
  info.FindOp("Ring")->call(probe, OpArg{});
  info.FindOp("Count")->call(probe, OpArg{3});
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Ring", "Count 3"}));
}

TEST(RegistryTest, RegisterMacroRegistersEachClassUnderItsOwnNameInOrder) {
  TS_REGISTER(Registry::Global(), RegisteredFirst, RegisteredSecond);
  const auto& classes = Registry::Global().classes();
  // Other tests may have registered classes already, so only the last two entries are compared.
  // The size check keeps the unsigned size() - 2 from wrapping round.
  ASSERT_GE(classes.size(), 2u);
  EXPECT_EQ(classes[classes.size() - 2]->name, "RegisteredFirst");
  EXPECT_EQ(classes.back()->name, "RegisteredSecond");
  EXPECT_EQ(Registry::Global().Find<RegisteredFirst>(), Registry::Global().Find("RegisteredFirst"));
}

// Scene data and play scripts name the slider's fields: the list, its order, the types shown in
// messages and which fields can name an object stay as they are.
TEST(RegistryTest, SliderKeepsItsFieldsAndOperations) {
  RegisterEngineComponents();
  const ClassInfo* slider = Registry::Global().Find<Slider>();
  ASSERT_NE(slider, nullptr);
  std::vector<std::string> fields;
  for (const FieldInfo& f : slider->fields) fields.push_back(f.name + ": " + f.typeName);
  const std::string bindings = "an array of a binding {\"op\", \"target\", \"arg\"}";
  EXPECT_EQ(fields, (std::vector<std::string>{
                        "minValue: a number", "maxValue: a number", "wholeNumbers: a boolean",
                        "notches: an integer", "interactable: a boolean",
                        "direction: one of \"horizontal\", \"vertical\"", "value: a number",
                        "onValueChanged: " + bindings, "onPointerDown: " + bindings,
                        "onPointerUp: " + bindings}));
  // These are positions in the field list above: the seven plain fields take 0 to 6, and the three
  // bindings, whose targets name objects, take 7 to 9.
  EXPECT_EQ(slider->referenceFields, (std::vector<size_t>{7, 8, 9}));
  EXPECT_EQ(OpNames(*slider),
            (std::vector<std::string>{"SetValue:" + std::string(ArgKindName(ArgKind::Float))}));
  EXPECT_TRUE(slider->staticFields.empty());
}

TEST(RegistryTest, InheritingFromAnUnregisteredBaseFailsAndRegistersNothing) {
  try {
    Registry::Global().Register<OrphanProbe>("OrphanProbe");
    // Reached only when Register did not throw; FAIL also leaves the test, so the lookups below
    // run only after the exception.
    FAIL() << "registering a class before its base went through";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"OrphanProbe\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("base class is not registered"), std::string::npos);
  }
  // Both lookups are checked because a registration that failed halfway could leave the class
  // reachable by name or by type.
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
  // Brake is declared on ListedBase but called on a HeirProbe through the heir's own table. It
  // sets grip to 1 and leaves count at 3.
  heir.FindOp("Brake")->call(probe, OpArg{});
  EXPECT_EQ(heir.FindField("grip")->read(probe).Describe(), "1");
  EXPECT_EQ(heir.FindField("count")->read(probe).Describe(), "3");
}

}  // namespace
}  // namespace ts
