#pragma once

#include "settings/lame_choices.h"
#include "settings/list_index.h"
#include "settings/slider_position.h"
#include "settings/spin_number.h"
#include "settings/value_list.h"

#include <string>

// Every encoder choice of the Simple page and of the Expert pages, in four groups named
// like the sections of a LAME settings file, each field named like its key. Every member
// starts at its built-in default. A plain value: copy it, compare it, bind controls to it.
struct LameSettings {
    struct General {
        // Which LAME settings tab the window shows.
        ModeChoice Mode = ModeChoice::Simple;
        CLParamsChoice CLParams = CLParamsChoice::Encoding;
    };

    struct Simple {
        TargetChoice Target = TargetChoice::Quality;
        ListIndex EncodingAlgorithm{LameLists::SimpleAlgorithm, 1};
        SliderPosition Bitrate{8, 320, 192};
        bool CBR = false;
        // LAME's VBR quality is 10 minus the position; the page shows the position times 10.
        SliderPosition Quality{1, 10, 8};
        ListIndex VBRAlgorithm{LameLists::VbrAlgorithm, 1};
        bool Mono = false;
    };

    struct ExpertBasic {
        SettingsTypeChoice SettingsType = SettingsTypeChoice::Preset;
        ListIndex Preset{LameLists::Preset, 1};
        SpinNumber BitrateFB{8, 640, 192};
        BitrateTypeChoice BitrateType = BitrateTypeChoice::VBR;
        bool UseVBRQuality = true;
        ListIndex VBRQuality{LameLists::VbrQuality, 2};
        bool UseVBRMinMax = false;
        ListIndex VBRMinBitrate{LameLists::Bitrate, 5};
        ListIndex VBRMaxBitrate{LameLists::Bitrate, 1};
        bool EnforceMinBitrate = false;
        SpinNumber BitrateABR{8, 310, 192};
        ListIndex BitrateCBR{LameLists::Bitrate, 3};
        ChannelModeChoice ChannelMode = ChannelModeChoice::Auto;
        ListIndex AlgorithmQuality{LameLists::AlgorithmQuality, 10};
        ListIndex VBRTag{LameLists::VbrTag, 0};
        ListIndex VBRAlgorithm{LameLists::VbrAlgorithm, 0};
    };

    struct ExpertAdvanced {
        std::string UserParams;
        bool UseOnlyUserParams = false;
        bool DisableBitR = false;
        bool ISO = false;
        bool UseDeEmphasis = false;
        ListIndex DeEmphasis{LameLists::DeEmphasis, 0};
        RGModeChoice RGMode = RGModeChoice::Auto;
        bool CRC = false;
        bool Copyright = false;
        bool Original = true;
        bool Scaling = false;
        std::string ScalingVal;
        bool ScalingL = false;
        std::string ScalingLVal;
        bool ScalingR = false;
        std::string ScalingRVal;
        bool RawPCM = false;
        ListIndex InputFreq{LameLists::SamplingFrequency, 1};
        ListIndex InputBitwidth{LameLists::InputBitwidth, 2};
        bool DownmixToMono = false;
        ListIndex LAMEPriority{LameLists::Priority, 5};
        bool DisableMMX = false;
        bool Disable3DNow = false;
        bool DisableSSE = false;
        bool DisableWritingWAVHeader = false;
        bool SwapBytes = false;
        bool UsePseudoSubstep = false;
        ListIndex PseudoSubstep{LameLists::Substep, 0};
        FiltersChoice Filters = FiltersChoice::Auto;
        bool UseLFilter = false;
        std::string LFilterVal;
        bool UseLFilterWidth = false;
        std::string LFilterWidthVal;
        bool UseHFilter = false;
        std::string HFilterVal;
        bool UseHFilterWidth = false;
        std::string HFilterWidthVal;
        bool UseOutputFreq = false;
        ListIndex OutputFreq{LameLists::SamplingFrequency, 1};
        bool DisableATH = false;
        bool ATHSBOnly = false;
        bool OnlyATH = false;
        bool UseATHType = false;
        ListIndex ATHType{LameLists::AthType, 2};
        bool LowersATH = false;
        SpinNumber LowersATHVal{0, 500, 0};
        bool UseATHAAType = false;
        ListIndex ATHAAType{LameLists::AthAAType, 0};
        bool UseATHAASensitivity = false;
        SpinNumber ATHAASensitivity{-100, 100, 0};
        bool ExpX = false;
        std::string ExpXN;
        std::string ExpXM;
        bool ExpY = false;
        bool ExpZ = false;
        std::string ExpZN;
        bool NoShort = false;
        // False although its caption calls it LAME's default: with all three short-block
        // flags off no short-block switch is passed at all.
        bool UseShort = false;
        bool OnlyShort = false;
        bool DisableTemporal = false;
        bool MSCriterion = false;
        bool MSTuning = false;
        std::string MSTuningVal;
        bool UseICMasking = false;
        std::string ICMaskingVal;
        bool NsBass = false;
        std::string NsBassVal;
        bool NsAlto = false;
        std::string NsAltoVal;
        bool NsTreble = false;
        std::string NsTrebleVal;
        bool NsSfb21 = false;
        std::string NsSfb21Val;
        bool SBThreshold = false;
        std::string SBThresholdX;
        std::string SBThresholdY;
    };

    General GENERAL;
    Simple SIMPLE;
    ExpertBasic EXPERT_BASIC;
    ExpertAdvanced EXPERT_ADVANCED;

    // "LAME default settings...": every field back to its default and the Simple mode,
    // except the custom bitrate type and the command-line view's choice, which stay.
    void ResetToDefaults();

    bool operator==(const LameSettings& other) const;
    bool operator!=(const LameSettings& other) const { return !(*this == other); }
};
