// The music panes' player (app_dialogs/song_player.h), in the media module: a MIDI song is rendered
// into samples, kept beside the song as a WAV file of the same name, and played through Qt
// Multimedia's default audio output. The position runs on the clock, so that a machine without an
// audio device plays the song silently in its time; that is said once in the message log.
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <algorithm>
#include <cstdio>
#include <memory>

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

class Tsong_player final : public app_dialogs::TSong_Player {
 public:
  ~Tsong_player() override { Close(); }

  bool Open(const std::string& file, std::string& failure) override {
    Close();
    std::vector<int16_t> samples;
    if (!Render_Midi_Song(file, samples, failure)) return false;
    // The sound stands beside the song, as the song's name with the extension "wav".
    const size_t dot = file.rfind('.');
    const size_t slash = file.rfind('/');
    std::string wave = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? file.substr(0, dot)
                                                                                                 : file;
    wave += ".wav";
    std::string wave_failure;
    if (Write_Wave_File(wave, samples, wave_failure)) wave_ = wave;
    else Log("Music: the song's sound is not kept: " + wave_failure);
    sound_ = QByteArray(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * sizeof(int16_t)));
    length_ = int64_t(samples.size() / 2) * 1000 / SONG_SAMPLE_RATE;
    open_ = true;
    return true;
  }

  void Close() override {
    Stop();
    if (!wave_.empty()) std::remove(wave_.c_str());
    wave_.clear();
    sound_.clear();
    open_ = false;
    length_ = 0;
  }

  bool Play() override {
    if (!open_) return false;
    if (running_ && paused_) {
      Pause();
      return true;
    }
    if (base_ >= length_) base_ = 0;
    start_at(base_);
    return true;
  }

  void Pause() override {
    if (!running_) return;
    if (!paused_) {
      base_ = Position();
      paused_ = true;
      if (sink_) sink_->suspend();
    } else {
      paused_ = false;
      clock_.start();
      if (sink_) sink_->resume();
    }
  }

  void Stop() override {
    stop_sink();
    running_ = paused_ = false;
    base_ = 0;
  }

  void Seek(int64_t position) override {
    if (!open_) return;
    base_ = std::clamp<int64_t>(position, 0, length_);
    if (running_ && !paused_) start_at(base_);
  }

  int64_t Position() const override {
    if (!open_) return -1;
    if (!running_ || paused_) return base_;
    return std::min<int64_t>(length_, base_ + clock_.elapsed());
  }

  int64_t Length() const override { return open_ ? length_ : -1; }
  bool Is_Playing() const override { return running_ && !paused_; }

 private:
  void stop_sink() {
    if (sink_) sink_->stop();
    sink_.reset();
    buffer_.close();
  }

  // Plays from the position: the clock starts, and the samples from there go to the audio output
  // when there is one.
  void start_at(int64_t position) {
    stop_sink();
    running_ = true;
    paused_ = false;
    base_ = position;
    clock_.start();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
      static bool told = false;
      if (!told) Log("Music: no audio device; songs play without sound");
      told = true;
      return;
    }
    QAudioFormat format;
    format.setSampleRate(SONG_SAMPLE_RATE);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = std::make_unique<QAudioSink>(device, format);
    buffer_.setData(sound_);
    buffer_.open(QIODevice::ReadOnly);
    buffer_.seek(position * SONG_SAMPLE_RATE / 1000 * FRAME_BYTES);
    sink_->start(&buffer_);
    if (sink_->error() != QAudio::NoError) {
      Log("Music: the audio device does not play; the song plays without sound");
      stop_sink();
    }
  }

  bool open_ = false;
  bool running_ = false;
  bool paused_ = false;
  int64_t base_ = 0;
  int64_t length_ = 0;
  QElapsedTimer clock_;
  QByteArray sound_;
  QBuffer buffer_;
  std::unique_ptr<QAudioSink> sink_;
  std::string wave_;
};

}  // namespace

app_dialogs::TSong_Player* New_Module_Song_Player() { return new Tsong_player; }

}  // namespace kavrel
