// The music panes' player (app_dialogs/song_player.h), in the media module: a MIDI song is read and
// checked, then rendered on a thread of its own into a WAV file beside the song, piece by piece,
// while the window goes on; the sound is played through Qt Multimedia's default audio output from
// that file as far as it is rendered. The position runs on the clock, so that a machine without an
// audio device plays the song silently in its time; that is said once in the message log.
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "app_kavrel/song_player.h"
#include "app_kavrel/song_render.h"
#include "foundation/message_log.h"

namespace kavrel {

namespace {

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

constexpr int64_t FRAME_BYTES = 4;
// The sound is started once this much of it beyond the position is rendered (or all of it).
constexpr int64_t LEAD_BYTES = int64_t(SONG_SAMPLE_RATE) * FRAME_BYTES / 2;

int64_t frames_ms(int64_t frames) { return frames * 1000 / SONG_SAMPLE_RATE; }

// What the rendering thread shares with the player.
struct Trendering {
  std::atomic<bool> Cancel{false};
  std::atomic<bool> Done{false};
  std::atomic<int64_t> Ready_Bytes{0};  // sound bytes in the WAV file after its header
  std::mutex Lock;
  std::string Failure;  // under Lock, once Done
  int64_t Frames = 0;   // under Lock, once Done
};

// The rendered sound in the WAV file as a device the audio output reads: never beyond what is
// rendered; at its end once the rendering is done and all of it was read.
class Trendered_sound final : public QIODevice {
 public:
  Trendered_sound(const QString& file, std::shared_ptr<Trendering> rendering, int64_t start)
      : file_(file), rendering_(std::move(rendering)), at_(start) {}
  bool open_sound() { return file_.open(QIODevice::ReadOnly) && open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return std::max<qint64>(0, rendering_->Ready_Bytes.load() - at_) + QIODevice::bytesAvailable();
  }
  bool atEnd() const override { return rendering_->Done.load() && at_ >= rendering_->Ready_Bytes.load(); }

 protected:
  qint64 readData(char* data, qint64 most) override {
    const qint64 ready = rendering_->Ready_Bytes.load() - at_;
    if (ready <= 0) return 0;
    if (!file_.seek(WAVE_HEADER_BYTES + at_)) return -1;
    const qint64 got = file_.read(data, std::min(most, ready));
    if (got > 0) at_ += got;
    return got;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QFile file_;
  std::shared_ptr<Trendering> rendering_;
  int64_t at_;
};

class Tsong_player final : public app_dialogs::TSong_Player {
 public:
  Tsong_player() {
    waiting_.setInterval(50);
    QObject::connect(&waiting_, &QTimer::timeout, [this] { start_sound(); });
  }
  ~Tsong_player() override { Close(); }

  bool Open(const std::string& file, std::string& failure) override {
    Close();
    refusal_.clear();
    auto song = std::make_shared<TMidi_Song>();
    if (!Read_Midi_Song(file, *song, failure)) {
      refusal_ = failure;
      failure = file + ": " + failure;
      return false;
    }
    if (Song_Sound_Font().empty()) {
      failure = "no General MIDI sound font is installed";
      return false;
    }
    length_ = frames_ms(song->Most_Frames());
    open_ = true;
    // The sound stands beside the song, as the song's name with the extension "wav".
    const size_t dot = file.rfind('.');
    const size_t slash = file.rfind('/');
    std::string wave = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? file.substr(0, dot)
                                                                                                 : file;
    wave += ".wav";
    auto writer = std::make_shared<TWave_Writer>();
    std::string wave_failure;
    if (!writer->Create(wave, wave_failure)) {
      // The song plays on the clock without sound, for the time of its events.
      Log("Music: the song's sound is not kept: " + wave_failure);
      length_ = frames_ms(song->Event_Frames());
      return true;
    }
    wave_ = wave;
    rendering_ = std::make_shared<Trendering>();
    renderer_ = std::thread([rendering = rendering_, song, writer] {
      std::string why;
      int64_t frames = 0;
      const bool rendered = Render_Midi_Song(
          *song,
          [&](const int16_t* samples, int32_t count) {
            if (!writer->Append(samples, count, why)) return false;
            rendering->Ready_Bytes.store(writer->Data_Bytes());
            return true;
          },
          frames, why, &rendering->Cancel);
      if (!rendered || !writer->Finish(why)) writer->Discard();
      {
        std::lock_guard<std::mutex> held(rendering->Lock);
        rendering->Frames = rendered ? frames : 0;
        rendering->Failure = rendered ? std::string() : (why.empty() ? std::string("the rendering failed") : why);
      }
      rendering->Done.store(true);
    });
    return true;
  }

  void Close() override {
    Stop();
    if (rendering_) rendering_->Cancel.store(true);
    if (renderer_.joinable()) renderer_.join();
    notice_rendering();
    rendering_.reset();
    rendering_told_ = nullptr;
    if (!wave_.empty()) std::remove(wave_.c_str());
    wave_.clear();
    open_ = false;
    length_ = 0;
  }

  bool Play() override {
    if (!open_) return false;
    notice_rendering();
    if (running_ && paused_) {
      Pause();
      return true;
    }
    if (base_ >= Length()) base_ = 0;
    start_at(base_);
    return true;
  }

  void Pause() override {
    if (!running_) return;
    if (!paused_) {
      base_ = Position();
      paused_ = true;
      waiting_.stop();
      if (sink_) sink_->suspend();
    } else {
      paused_ = false;
      clock_.start();
      if (sink_) sink_->resume();
      else if (sound_wanted_) waiting_.start();
    }
  }

  void Stop() override {
    stop_sink();
    running_ = paused_ = false;
    base_ = 0;
  }

  void Seek(int64_t position) override {
    if (!open_) return;
    notice_rendering();
    base_ = std::clamp<int64_t>(position, 0, Length());
    if (running_ && !paused_) start_at(base_);
  }

  int64_t Position() const override {
    if (!open_) return -1;
    if (!running_ || paused_) return base_;
    return std::min<int64_t>(Length(), base_ + clock_.elapsed());
  }

  // The most the song can last until its sound is rendered, then the length of that sound.
  int64_t Length() const override {
    if (!open_) return -1;
    if (rendering_ && rendering_->Done.load()) {
      std::lock_guard<std::mutex> held(rendering_->Lock);
      if (rendering_->Failure.empty()) return frames_ms(rendering_->Frames);
    }
    return length_;
  }
  bool Is_Playing() const override { return running_ && !paused_; }
  std::string Refusal() const override { return refusal_; }

 private:
  // A rendering that failed is said once in the message log; the song plays on without sound.
  void notice_rendering() {
    if (!rendering_ || !rendering_->Done.load() || rendering_told_ == rendering_.get()) return;
    std::string failure;
    {
      std::lock_guard<std::mutex> held(rendering_->Lock);
      failure = rendering_->Failure;
    }
    rendering_told_ = rendering_.get();
    if (!failure.empty() && !rendering_->Cancel.load()) Log("Music: the song's sound cannot be made: " + failure);
  }

  void stop_sink() {
    waiting_.stop();
    sound_wanted_ = false;
    if (sink_) sink_->stop();
    sink_.reset();
    sound_.reset();
  }

  // Plays from the position: the clock starts, and the sound from there goes to the audio output
  // when there is one, once enough of it is rendered.
  void start_at(int64_t position) {
    stop_sink();
    running_ = true;
    paused_ = false;
    base_ = position;
    clock_.start();
    if (!rendering_ || wave_.empty()) return;
    if (QMediaDevices::defaultAudioOutput().isNull()) {
      static bool told = false;
      if (!told) Log("Music: no audio device; songs play without sound");
      told = true;
      return;
    }
    sound_wanted_ = true;
    start_sound();
  }

  // Starts the audio output at the clock's position when the sound is rendered far enough, else
  // asks again shortly.
  void start_sound() {
    if (!sound_wanted_ || !running_ || paused_ || !rendering_) return;
    const int64_t from = Position() * SONG_SAMPLE_RATE / 1000 * FRAME_BYTES;
    const bool done = rendering_->Done.load();
    if (!done && rendering_->Ready_Bytes.load() < from + LEAD_BYTES) {
      if (!waiting_.isActive()) waiting_.start();
      return;
    }
    waiting_.stop();
    sound_wanted_ = false;
    notice_rendering();
    if (done && rendering_->Ready_Bytes.load() <= from) return;
    QAudioFormat format;
    format.setSampleRate(SONG_SAMPLE_RATE);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    sound_ = std::make_unique<Trendered_sound>(QString::fromStdString(wave_), rendering_, from);
    if (!sound_->open_sound()) {
      Log("Music: the song's sound cannot be read from " + wave_);
      sound_.reset();
      return;
    }
    sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    sink_->start(sound_.get());
    if (sink_->error() != QAudio::NoError) {
      Log("Music: the audio device does not play; the song plays without sound");
      sink_->stop();
      sink_.reset();
      sound_.reset();
    }
  }

  bool open_ = false;
  bool running_ = false;
  bool paused_ = false;
  bool sound_wanted_ = false;
  int64_t base_ = 0;
  int64_t length_ = 0;
  QElapsedTimer clock_;
  QTimer waiting_;
  std::string refusal_;
  std::string wave_;
  std::shared_ptr<Trendering> rendering_;
  const Trendering* rendering_told_ = nullptr;
  std::thread renderer_;
  std::unique_ptr<Trendered_sound> sound_;
  std::unique_ptr<QAudioSink> sink_;
};

}  // namespace

app_dialogs::TSong_Player* New_Module_Song_Player() { return new Tsong_player; }

}  // namespace kavrel
