// What route setting and display clear need of the announcement tape.
// Implemented by mdlQ_Tape (sound/).
#pragma once

#include <QString>

class TapePort
{
public:
    virtual ~TapePort() = default;
    // The route's announcement data; failures it handles itself leave the tape
    // unavailable, anything else propagates to route setting's report.
    virtual void LoadTapeData(const QString& folder, const QString& route) = 0;
    virtual bool TapeAvailable() const = 0;
    virtual void setTapeGroupEnabled(bool enabled) = 0; // grpQ_Tape
};
