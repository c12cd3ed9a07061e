/*
 * Pressing and releasing the touch area set and clear one flag on the current CamaraJugador, and
 * do nothing but log when there is none.
 */
#include "gameplay/Touchbutton.h"

#include "gameplay/CamaraJugador.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ts {

void Touchbutton::InputButton() {
  Log::Write("Touch area pressed");
  if (CamaraJugador::instant != nullptr) CamaraJugador::instant->Mybool = true;
}

void Touchbutton::InputButton2() {
  Log::Write("Touch area released");
  if (CamaraJugador::instant != nullptr) CamaraJugador::instant->Mybool = false;
}

void Touchbutton::Describe(ClassBuilder<Touchbutton>& c) {
  c.TS_OPS(Touchbutton, InputButton, InputButton2);
}

}  // namespace ts
