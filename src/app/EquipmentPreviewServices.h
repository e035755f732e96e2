#pragma once
// The effect pass asks the equipment view whether it shows the own craft's preview and hands the
// craft its weapon models for it; the application binds those questions to the item window.

// Binds (true) or unbinds (false) the effect pass's preview questions.
void BindEquipmentPreviewServices(bool bind);
