// Skinnable values: process-wide settings whose default is computed on first use, that a
// program or a skin may set, and that are computed again after every change of skin. Each
// enters one registry when first computed.
#pragma once

namespace Qel {

// The state byte of a skinnable value.
enum SkinValueState : byte {
	SKIN_VALUE_NONE     = 0, // not computed
	SKIN_VALUE_DEFAULT  = 1, // holds its default
	SKIN_VALUE_EXPLICIT = 2, // set by a skin or the program
};

// Enters the value once (its registered byte then is 1); recompute is its getter, which
// computes the default again when the state is 0.
void RegisterSkinValue(byte *state, byte *registered, void (*recompute)());

// The skin-applied flag: set by the skin application, cleared by every explicit setting.
void ClearSkinChanged();
void SetSkinChanged();
bool IsSkinChanged();

// For the skin application: every registered value back to state 0 (explicit settings too),
// and every recompute function in registration order.
void ResetRegisteredSkinValues();
void RecomputeRegisteredSkinValues();

} // namespace Qel
