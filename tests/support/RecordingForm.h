// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The window with every step of the clock recorded by name as it runs.
#pragma once

#include "app/Unit1.h"

#include <string>
#include <vector>

// The steps a tick at a new minute from 1 to 58 runs, in order, when the hour stays.
inline const std::vector<std::string> kMinuteOfTheHourSteps = {"MoveSecondLabel",
                                                               "RestoreFace",
                                                               "DrawMinuteHand",
                                                               "DrawHourHand",
                                                               "UpdateTimeLabel",
                                                               "RevealQuadrants",
                                                               "UpdateTimeLabelVisibility",
                                                               "ChooseRevealPicture"};

class RecordingForm : public TForm1 {
  public:
    using TForm1::TForm1;
    std::vector<std::string> steps;
    std::string failIn; // a step that raises an error when it runs

#define RECORDED_STEP(name)                                                                        \
    void name() override {                                                                         \
        Record(#name);                                                                             \
        TForm1::name();                                                                            \
    }
    RECORDED_STEP(LoadSettings)
    RECORDED_STEP(SaveSettings)
    RECORDED_STEP(RestoreFace)
    RECORDED_STEP(MoveSecondLabel)
    RECORDED_STEP(RevealLastMinute)
    RECORDED_STEP(DrawMinuteHand)
    RECORDED_STEP(DrawHourHand)
    RECORDED_STEP(UpdateTimeLabel)
    RECORDED_STEP(RevealFullPicture)
    RECORDED_STEP(RevealQuadrants)
    RECORDED_STEP(UpdateTimeLabelVisibility)
    RECORDED_STEP(UpdateDateLabel)
    RECORDED_STEP(UpdateMayLabel)
#undef RECORDED_STEP

    std::vector<int> countsAtChoice; // hourCount each time the photograph was chosen
    void ChooseRevealPicture() override {
        Record("ChooseRevealPicture");
        countsAtChoice.push_back(hourCount);
        TForm1::ChooseRevealPicture();
    }

  protected:
    // Runs as each step starts, once it is recorded.
    virtual void StepStarts(const char* name) {
        if (failIn == name)
            throw Exception(std::string("failure in ") + name);
    }

  private:
    void Record(const char* name) {
        steps.emplace_back(name);
        StepStarts(name);
    }
};
