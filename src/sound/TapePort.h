// What route setting and display clear (fare/) need of the announcement tape.
// Implemented by mdlQ_Tape; it lives here, below fare/, so that fare/ can
// include it without an include running upward.
#pragma once

#include <QString>

class TapePort
{
public:
    virtual ~TapePort() = default;
    // The route's announcement data. Every failure is its own to handle: the
    // group is disabled and nothing reaches route setting.
    virtual void LoadTapeData(const QString& folder, const QString& route) = 0;
    virtual bool TapeAvailable() const = 0;
    // Whether the group is of use: the engine is available and the last
    // route's tape, if a route was set, loaded. Display clear follows it.
    virtual bool TapeUsable() const = 0;
    virtual void setTapeGroupEnabled(bool enabled) = 0; // grpQ_Tape
};
