/*
 * Turns the arguments of an audio expectation into a probe, a function that reads one value from
 * the recording backend. The kind of reading is chosen once, at parsing; the value is read afresh
 * each time the probe runs.
 */
#include "engine/audio/AudioExpectations.h"

#include "engine/audio/RecordingAudio.h"
#include "engine/platform/ScriptRegistry.h"

namespace engine {

namespace {
using Reading = std::function<ScriptValue(const RecordingAudio&)>;

ExpectProbe probe(Reading read) {
    return [read = std::move(read)](ScriptContext&) {
        // Looked up at each run rather than captured: AudioEngine::install deletes the old
        // backend, so a kept pointer would dangle.
        const RecordingAudio* audio = RecordingAudio::installed();
        return audio ? read(*audio) : ScriptValue::absent("audio is not being recorded");
    };
}

ExpectProbe parse(const std::vector<std::string>& args, std::string& error) {
    const std::string what = args.empty() ? "" : args.front();
    if (what == "music" && args.size() == 1)
        return probe([](const RecordingAudio& audio) {
            return audio.getMusicFile().empty() ? ScriptValue::absent("no music is playing")
                                                : ScriptValue::text(audio.getMusicFile());
        });
    if (what == "volume" && args.size() == 1)
        return probe([](const RecordingAudio& audio) { return ScriptValue::number(audio.getMusicVolume()); });
    if (what == "plays" && args.size() == 2)
        return probe([file = args[1]](const RecordingAudio& audio) {
            // A file that was not started reads as the number 0, not as absent.
            return ScriptValue::number(audio.getEffectStarts(file));
        });
    if (what == "loops" && args.size() == 1)
        return probe([](const RecordingAudio& audio) {
            return ScriptValue::number(double(audio.getLoopingEffects().size()));
        });
    // An unknown word or a wrong number of arguments ends here, with an empty probe beside the
    // error text.
    error = "expect audio takes: music, volume, plays FILE or loops";
    return {};
}
}  // namespace

void registerAudioExpectations() {
    ExpectSubjects::instance().add("audio", parse);
}

}  // namespace engine
