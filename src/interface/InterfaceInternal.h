#pragma once
// What the interface's sources share (internal to ui/Interface*.cpp).

// The tutorial is running.
bool InterfaceTutorialRuns();
// The own craft watches as an observer.
bool InterfaceObserving();
