/*
 * Drives audio sources through engine frames and checks what reaches the backend. The silent
 * backend serves as the recorder: it keeps a list of plays and the voices still sounding, which a
 * test looks up by the source's handle. Volume passes from the source through its bus to the
 * voice, while the listener's volume goes to the backend as a master value. Clips are registered
 * before the sources that use them, and playback moves on only as frames are run.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Gives each test its own engine and two clips: one short enough to end within a few frames, one
// long enough to keep sounding.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        click_ = Audio::RegisterClip("Click", 0.1f);
        engineLoop_ = Audio::RegisterClip("Engine", 2.0f);
    }

    // A source that does not play by itself.
    AudioSource& Source(const std::string& name, const AudioClipPtr& clip) {
        Object& o = Object::Create(name);
        auto& s = o.AddComponent<AudioSource>();
        // Cleared after the component was added, which is early enough here: it has no clip at
        // that point and so nothing starts.
        s.playOnAwake = false;
        s.clip = clip;
        return s;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_.Frame(1.0 / 60);
    }

    // Valid while the silent backend is in place. With another backend Audio::Recorder() is null,
    // so a test that swaps it must not call this.
    SilentAudioBackend& Recorder() { return *Audio::Recorder(); }

    Engine engine_;
    AudioClipPtr click_;
    AudioClipPtr engineLoop_;
};

TEST_F(AudioTest, VolumesStayWithinZeroAndOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float given, kept;
    };
    // Values within range are kept exactly, those outside go to the nearer end, and NaN becomes 0.
    // NaN needs a case of its own because comparing it with either limit is false.
    const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}, {nan, 0}};
    AudioSource& s = Source("Src", click_);
    for (const auto& c : cases) {
        s.SetVolume(c.given);
        EXPECT_EQ(s.Volume(), c.kept) << c.given;
        AudioListener::SetVolume(c.given);
        EXPECT_EQ(AudioListener::Volume(), c.kept) << c.given;
    }
}

TEST_F(AudioTest, RampStepsBeyondAnEndHaveNoEffect) {
    AudioSource& s = Source("Src", engineLoop_);
    // Ten steps of 0.01 from 0.95 would add up to 1.05 but are held at 1. Thirty steps down then
    // give 0.7; had the surplus been stored, the result would be 0.75.
    s.SetVolume(0.95f);
    for (int i = 0; i < 10; ++i)
        s.SetVolume(s.Volume() + 0.01f);
    EXPECT_EQ(s.Volume(), 1.0f);
    for (int i = 0; i < 30; ++i)
        s.SetVolume(s.Volume() - 0.01f);
    // A tolerance, because thirty subtractions of 0.01 gather rounding errors.
    EXPECT_NEAR(s.Volume(), 0.7f, 1e-5);
}

TEST_F(AudioTest, PlayIsRecordedWithClipSourceVolumeLoopAndTime) {
    // Moves the clock off zero first, so that the recorded frame and time cannot match by being
    // left at their defaults.
    Frames(3);
    AudioSource& s = Source("Brake", click_);
    s.SetVolume(0.4f);
    s.loop = true;
    s.Play();
    ASSERT_EQ(Recorder().Played().size(), 1u);
    const auto& r = Recorder().Played()[0];
    EXPECT_EQ(r.clip, "Click");
    EXPECT_EQ(r.source, "Brake");
    EXPECT_FLOAT_EQ(r.volume, 0.4f);
    EXPECT_TRUE(r.loop);
    EXPECT_FALSE(r.oneShot);
    EXPECT_DOUBLE_EQ(r.time, Time::UnscaledTime());
    EXPECT_EQ(r.frame, 3);
    EXPECT_TRUE(s.IsPlaying());
    ASSERT_NE(Recorder().VoiceOf(s.Handle()), nullptr);
}

// A long headless run plays without end: the record keeps the latest plays and counts them all.
TEST_F(AudioTest, RecordOfPlaysIsBoundedAndCountsEveryPlay) {
    AudioSource& s = Source("Src", click_);
    // Ten more than the record holds, so old plays have to be dropped.
    const std::size_t plays = SilentAudioBackend::kKeptPlays + 10;
    for (std::size_t i = 0; i < plays; ++i) {
        // Marks the last play with a different volume, which shows below that the newest entries
        // stay and the oldest go.
        s.SetVolume(i == plays - 1 ? 0.5f : 1.0f);
        s.Play();
    }
    EXPECT_EQ(Recorder().Played().size(), SilentAudioBackend::kKeptPlays);
    EXPECT_FLOAT_EQ(Recorder().Played().back().volume, 0.5f) << "the latest play is kept";
    // The count is kept apart from the bounded list, so it includes the plays already dropped.
    EXPECT_EQ(Recorder().CountPlayed("Click"), static_cast<int>(plays));
    EXPECT_EQ(Recorder().CountPlayed("Engine"), 0);
    Recorder().ClearRecords();
    EXPECT_EQ(Recorder().CountPlayed("Click"), 0);
}

TEST_F(AudioTest, ClipThatDoesNotLoopStopsAtItsEnd) {
    AudioSource& s = Source("Src", click_);  // 0.1 s: six frames at 60 per second
    s.Play();
    Frames(5);
    EXPECT_TRUE(s.IsPlaying());
    // Seven frames are about 0.117 seconds, past the end of the clip, whereas five were about
    // 0.083.
    Frames(2);
    EXPECT_FALSE(s.IsPlaying());
    // The voice is gone once the clip ends, but the record of the play remains.
    EXPECT_EQ(Recorder().VoiceOf(s.Handle()), nullptr);
    EXPECT_EQ(Recorder().CountPlayed("Click"), 1);
}

TEST_F(AudioTest, LoopingClipWrapsAndPlaysOn) {
    AudioSource& s = Source("Src", click_);
    s.loop = true;
    s.Play();
    // A third of a second goes through the 0.1 second clip more than three times, so the playback
    // time must have wrapped.
    Frames(20);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_LT(s.PlaybackTime(), 0.1f);
    EXPECT_EQ(Recorder().CountPlayed("Click"), 1) << "a loop is one play";
}

TEST_F(AudioTest, PlaybackRunsOnWhileGameTimeStandsStill) {
    // Eight frames last about 0.133 seconds of real time. The clip can end only if playback
    // follows unscaled time, as game time does not move.
    Time::SetTimeScale(0);
    AudioSource& s = Source("Src", click_);
    s.Play();
    Frames(8);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, PitchSpeedsPlaybackUp) {
    AudioSource& s = Source("Src", engineLoop_);
    s.SetPitch(2);
    s.Play();
    Frames(30);  // 30 frames at double speed: one second of the clip
    EXPECT_NEAR(s.PlaybackTime(), 1.0f, 1e-3);
}

TEST_F(AudioTest, PauseHoldsTheSoundAndUnPauseGoesOn) {
    AudioSource& s = Source("Src", engineLoop_);
    s.Play();
    Frames(11);
    const float at = s.PlaybackTime();
    s.Pause();
    // A paused source does not count as playing, yet its voice stays in the backend, marked as
    // paused, so that it can go on later.
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsPaused());
    EXPECT_TRUE(Recorder().VoiceOf(s.Handle())->paused);
    Frames(10);
    // Exact equality is right here: a held position is not recalculated.
    EXPECT_EQ(s.PlaybackTime(), at);
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FALSE(Recorder().VoiceOf(s.Handle())->paused);
}

TEST_F(AudioTest, VolumeChangeReachesTheSoundingVoice) {
    AudioSource& s = Source("Src", engineLoop_);
    s.SetVolume(0.5f);
    s.Play();
    s.SetVolume(0.8f);
    // No frame has run since the change, so the source must pass its volume on at once.
    EXPECT_FLOAT_EQ(Recorder().VoiceOf(s.Handle())->volume, 0.8f);
}

TEST_F(AudioTest, OneShotIsRecordedButIsNotThePlayingSound) {
    // Has no clip of its own; PlayOneShot brings the clip with it.
    AudioSource& s = Source("Pickups", nullptr);
    s.SetVolume(0.5f);
    // The scale of 3 makes 0.5 into 1.5, which is then limited to 1.
    s.PlayOneShot(click_, 3);
    EXPECT_FALSE(s.IsPlaying());
    ASSERT_EQ(Recorder().Played().size(), 1u);
    EXPECT_TRUE(Recorder().Played()[0].oneShot);
    EXPECT_EQ(Recorder().Played()[0].volume, 1.0f) << "the scaled volume is kept within 1";
    // A one-shot goes into the list of plays but not among the voices, so there is nothing to
    // pause or stop through a handle.
    EXPECT_TRUE(Recorder().Voices().empty());
}

// Three reasons for silence: no clip, a disabled component and an inactive object. In none of them
// may the backend receive a play.
TEST_F(AudioTest, NothingPlaysWithoutAClipOrOnADisabledSource) {
    AudioSource& none = Source("NoClip", nullptr);
    none.Play();
    AudioSource& off = Source("Off", click_);
    off.SetEnabled(false);
    off.Play();
    off.PlayOneShot(click_);
    AudioSource& hidden = Source("Hidden", click_);
    hidden.GetObject().SetActive(false);
    hidden.Play();
    EXPECT_TRUE(Recorder().Played().empty());
    EXPECT_FALSE(none.IsPlaying() || off.IsPlaying() || hidden.IsPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenCreatedAndAgainWhenEnabled) {
    Object& music = Object::Create("Music");
    auto& s = music.AddComponent<AudioSource>();
    s.clip = engineLoop_;  // set before the object is live in a real layout; here, re-enable
    s.loop = true;
    EXPECT_FALSE(s.IsPlaying()) << "no clip when it was created";
    s.SetEnabled(false);
    // Turning the component off and on repeats the start that could not happen at creation, now
    // that there is a clip.
    s.SetEnabled(true);
    EXPECT_TRUE(s.IsPlaying());
    Frames(10);
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(Recorder().Voices().empty());
    s.SetEnabled(true);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.PlaybackTime(), 0.0f) << "enabled again, it starts from the beginning";
    // Two plays, one for each time it was enabled with a clip; the creation without one is not
    // counted.
    EXPECT_EQ(Recorder().CountPlayed("Engine"), 2);
}

TEST_F(AudioTest, PlayOnAwakeInATemplatePlaysOnceItIsCreated) {
    const AudioClipPtr clip = click_;
    // The function sets the clip before Instantiate makes the object live, so playing on awake
    // finds it. Adding the component to an object that is already live, as in the test above, is
    // too early for that.
    Object* made = engine_.Instantiate([clip]() -> Object& {
        Object& o = Object::Create("ButtonClick");
        o.AddComponent<AudioSource>().clip = clip;
        return o;
    });
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_EQ(Recorder().Played().at(0).source, "ButtonClick");
}

TEST_F(AudioTest, DeactivatingOrDestroyingTheObjectStopsTheSound) {
    AudioSource& a = Source("A", engineLoop_);
    AudioSource& b = Source("B", engineLoop_);
    a.Play();
    b.Play();
    // Taken while b still exists, since the source must not be read after its object is destroyed.
    const AudioHandle bHandle = b.Handle();
    a.GetObject().SetActive(false);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(Recorder().VoiceOf(a.Handle()), nullptr);
    Destroy(b.GetObject());
    // Destruction is given a frame to take effect, while deactivating the other object silences it
    // immediately.
    Frames(1);
    EXPECT_EQ(Recorder().VoiceOf(bHandle), nullptr);
    EXPECT_TRUE(Recorder().Voices().empty());
}

TEST_F(AudioTest, ListenerVolumeIsTheBackendsMasterVolumeAndOutlivesScenes) {
    engine_.RegisterScene(0, "One", [] {});
    engine_.RegisterScene(1, "Two", [] {});
    engine_.LoadSceneNow(0);
    AudioListener::SetVolume(0);
    EXPECT_EQ(Recorder().MasterVolume(), 0.0f);
    // Unlike LoadSceneNow, this asks for a change that the following frame carries out.
    engine_.LoadScene(1);
    Frames(1);
    EXPECT_EQ(engine_.ActiveScene().name, "Two");
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
}

// A backend that only counts what reaches it.
class CountingBackend : public AudioBackend {
  public:
    void Play(const AudioPlayRequest&) override { ++plays; }
    void Stop(AudioHandle) override { ++stops; }
    void Pause(AudioHandle) override {}
    void Resume(AudioHandle) override {}
    void SetVolume(AudioHandle, float) override {}
    void SetPitch(AudioHandle, float) override {}
    void SetMasterVolume(float v) override { master = v; }
    int plays = 0;
    int stops = 0;
    // Starts outside the range of 0 to 1, so a master volume that never arrived cannot be taken
    // for a real one.
    float master = -1;
};

TEST_F(AudioTest, ANewBackendGetsTheListenerVolumeAndTheSound) {
    AudioListener::SetVolume(0.25f);
    auto backend = std::make_unique<CountingBackend>();
    // Kept because ownership moves to Audio on the next line. The pointer is good until the
    // backend is replaced again.
    CountingBackend* counting = backend.get();
    Audio::SetBackend(std::move(backend));
    // Handed over during SetBackend itself, with no frame run and no new call to the listener.
    EXPECT_EQ(counting->master, 0.25f);
    EXPECT_EQ(Audio::Recorder(), nullptr);
    AudioSource& s = Source("Src", click_);
    s.Play();
    s.Stop();
    EXPECT_EQ(counting->plays, 1);
    EXPECT_EQ(counting->stops, 1);
    // Null brings the silent recorder back and ends the life of the counting backend, so its
    // counters must be read before this line.
    Audio::SetBackend(nullptr);
    ASSERT_NE(Audio::Recorder(), nullptr);
    EXPECT_EQ(Audio::Recorder()->MasterVolume(), 0.25f);
}

TEST_F(AudioTest, ClipsAreFoundByName) {
    EXPECT_EQ(Audio::Clip("Click"), click_);
    EXPECT_FLOAT_EQ(Audio::Clip("Engine")->duration, 2.0f);
    Log::Clear();
    EXPECT_EQ(Audio::Clip("Nope"), nullptr);
    EXPECT_TRUE(Log::Contains("Nope"));
    // Registering a known name creates a new clip and leaves the old object unchanged for those
    // who hold it.
    const AudioClipPtr again = Audio::RegisterClip("Click", 0.2f);
    EXPECT_EQ(Audio::Clip("Click"), again);
    EXPECT_FLOAT_EQ(click_->duration, 0.1f) << "holders of the old clip keep it";
    // The new "Click" took the place of the old one, so the library still has two names.
    EXPECT_EQ(AudioClipLibrary::Get().Count(), 2u);
}

TEST_F(AudioTest, EachBusScalesItsSourcesAtOnceAndOnlyThem) {
    AudioSource& music = Source("Music", engineLoop_);
    music.bus = AudioBus::Music;
    music.loop = true;
    music.SetVolume(0.8f);
    // Left on its default bus, which is Effects, as the changes to that bus below reach it.
    AudioSource& effect = Source("Effect", engineLoop_);
    effect.loop = true;
    AudioSystem& sys = AudioSystem::Get();
    sys.SetBusVolume(AudioBus::Music, 0.5f);
    music.Play();
    effect.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(Recorder().VoiceOf(music.Handle())->volume, 0.4f) << "0.8 on a half bus";
    EXPECT_FLOAT_EQ(Recorder().VoiceOf(effect.Handle())->volume, 1.0f);
    // A change reaches what is playing, and the source's own volume is kept apart.
    sys.SetBusVolume(AudioBus::Music, 0.25f);
    sys.SetBusVolume(AudioBus::Effects, 0.5f);
    // 0.8 on a bus at 0.25 gives 0.2, with no frame in between.
    EXPECT_FLOAT_EQ(Recorder().VoiceOf(music.Handle())->volume, 0.2f);
    EXPECT_FLOAT_EQ(Recorder().VoiceOf(effect.Handle())->volume, 0.5f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.8f);
    music.SetVolume(0.4f);
    // 0.4 times the bus volume of 0.25. The source's own volume is stored without the bus, so the
    // factor is not applied twice.
    EXPECT_FLOAT_EQ(Recorder().VoiceOf(music.Handle())->volume, 0.1f);
    // The source's 1.0, the scale of 0.5 and the bus at 0.5 multiply to 0.25.
    effect.PlayOneShot(click_, 0.5f);
    EXPECT_FLOAT_EQ(Recorder().Played().back().volume, 0.25f) << "one-shots too";
    // Out of range or not a number, a bus volume is held in 0 to 1 as every volume is.
    for (float bad : {-1.0f, 3.0f, std::nanf("")}) {
        sys.SetBusVolume(AudioBus::Effects, bad);
        // Both comparisons are false for NaN, so a stored NaN would fail here too.
        EXPECT_GE(sys.BusVolume(AudioBus::Effects), 0.0f);
        EXPECT_LE(sys.BusVolume(AudioBus::Effects), 1.0f);
    }
}

}  // namespace
}  // namespace engine
