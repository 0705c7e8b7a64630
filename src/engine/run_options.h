#pragma once

#include <string>

// What a conversion run is told once, at its start: where the outputs go and how they are
// named, what happens to existing outputs and to the inputs, and how the new files are
// tagged. The window fills it from its settings, the batch run from its command line.
struct RunOptions {
    bool outputBesideInput = true; // else in outputFolder (when it names one)
    std::string outputFolder;
    bool overwrite = false;
    bool skipExisting = false; // outputs there before the run are not replaced
    bool keepFolders = false;  // with outputFolder: the inputs' folders below it
    // With outputFolder: new MP3s named by namePattern from their tags (FileNamePattern).
    bool namesFromTags = false;
    std::string namePattern;
    // With namesFromTags: names any file system takes (SafeFileName).
    bool safeNames = false;
    bool deleteInput = false;
    bool addTag = true;
    bool tagFromSource = true; // FLAC and Ogg files bring their own tags
    // The caption counts the files ("Encoding... (1 / 3)"); a batch run's does not.
    bool countInCaption = true;
    // The run's end says what it did (the window's runs); the log does not.
    bool summarize = false;
    // How many encoders run at once.
    int encoderSlots = 1;
};
