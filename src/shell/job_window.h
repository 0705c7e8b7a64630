#pragma once

#include "engine/job_seams.h"

#include <string>

// What a conversion run needs of the main window. The window implements it and hands
// itself to the job host, so the host depends on this interface, never on the window.
class JobWindow {
public:
    virtual ~JobWindow() = default;
    virtual const std::string& lamePath() const = 0;
    // The decoder program the encoder reads the kinds it cannot open through.
    virtual std::string decoderPath() const = 0;
    // How many encoders a conversion starts at once ("Simultaneous conversions").
    virtual int encoderSlots() const = 0;
    // Shows the progress panel at the bottom of the window.
    virtual void showProgressPanel() = 0;
    // During a conversion the settings area, "Encode / Decode" and "Exit" are disabled.
    virtual void setConversionBusy(bool busy) = 0;
    virtual void setTrayHint(const std::string& hint) = 0;
    // Re-centres the panels after the progress panel was shown or hidden.
    virtual void FormResize() = 0;
    virtual void InitActions() = 0;
    // "Close application after encoding": closes the window with its close sequence.
    virtual void closeWindow() = 0;
    // What the run did, in the status bar, and the folder its outputs went to ("" when
    // none), which the status bar's button opens.
    virtual void showRunSummary(const std::string& summary, const std::string& outputFolder) = 0;
    // The run is over, every step of its end done.
    virtual void conversionFinished() = 0;
};
