#pragma once
// A stand-in for the voice program, for tests and local runs: it speaks the voice program's
// messages on its channel and answers every request at once as if its voice server agreed.

// Runs until the client says quit or closes the channel; returns the exit status.
int RunVoiceStandIn(int channel);
