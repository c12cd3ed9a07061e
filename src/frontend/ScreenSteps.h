// Small steps that every front-end screen takes the same way: showing and hiding its objects,
// writing a label, the click sound, the held scene load of the two loaders and the fill-bar
// advance into the next scene of the list.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Sequence.h"

namespace ts {

class AsyncOperation;
class AudioSource;
class Component;
class GameObject;
class Image;
class Text;
struct AudioClip;

// A missing reference is a scene error the loader has already reported; the screen goes on.
void SetShown(GameObject* object, bool shown);
void SetLabel(Text* label, const std::string& text);
void PlayClip(AudioSource* source, const AudioClip* clip);

// The cash balance as every readout shows it: "score" as a whole number.
std::string CashText();

// The line every rewarded-video completion writes, granted or not.
void LogRewardedClosed(bool completed, const std::string& advertiser);

// A rewarded video asked for by a menu's own control: "rewardvideo" = 1 first, then the video,
// whose close goes to `onClosed(completed, advertiser)`. With no video loaded the player is told
// so, rather than the button doing nothing.
void RequestMenuVideo(std::function<void(bool, const std::string&)> onClosed);
// Shows the rewarded video when one is loaded; otherwise tells the player none is available.
void ShowRewardedOrSay(std::function<void(bool, const std::string&)> onClosed);
// The close of a free-cash video: the log line, then, when completed, 300 more cash. True when
// it paid, so the screen refreshes its cash label.
bool PayForCashVideo(bool completed, const std::string& advertiser);

// How the two loaders differ while they hold their load.
struct HeldLoadSteps {
  bool realtimeWait;  // the splash waits real time, the loading screen game time
  double wait;        // before the load starts
  bool captionFirst;  // which of the two changes comes first in the ready frame
  GameObject* caption;
  GameObject* tapToContinue;
};

// Waits, starts the background load of `scene` with activation held and keeps its handle in
// `*handle`, then each frame shows the tap control once the load reports 0.9, until the load is
// done (the tap releases it).
Sequence HeldLoad(std::string scene, HeldLoadSteps steps, AsyncOperation** handle);
// The tap to continue: lets the held scene in once it has loaded; before its load has started
// (`handle` still null) there is nothing to let in.
void ReleaseHeldLoad(AsyncOperation* handle);

// One step of the fill-bar advance of `owner`'s screen: 0.02 s, then either the next scene of the
// list (bar full) or 0.01 more fill and another step.
Sequence FillBarAdvance(Component* owner, Image* bar);

// Loads the scene `offset` places from the running one in the scene list.
void LoadNeighbourScene(const Component& owner, int offset);

}  // namespace ts
