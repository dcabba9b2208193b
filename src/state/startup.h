#pragma once
// The build's configuration and the start-up steps that only touch the record.

struct SharedRecord;

struct BuildConfig {
    int testkind;
    int testnumber;
    int offermore;
    int allowprint;

    // The constants this build was configured with.
    static BuildConfig fromBuild();
};

// Sets the configuration, the paragraph separator, the step weights and the screen width.
void startProgram(SharedRecord& m, const BuildConfig& config, double screenWidthTwips);
