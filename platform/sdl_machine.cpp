// The machine in an SDL2 window: real time, keyboard and mouse events, the
// screen scaled up by whole factors, and a quiet square-wave tone.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/device_machine.h"
#include "platform/keys.h"

namespace orv {
namespace {

constexpr int kAudioRate = 44100;
constexpr int16_t kToneAmplitude = 32767 / 8;
constexpr uint64_t kAudioTailMs = 250;  // the device plays on this long after the last tone

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_AudioDeviceID audio = 0;  // 0: silent
  bool audio_playing = false;   // unpaused; paused again a while after the last tone
  uint64_t audio_until = 0;     // SDL ticks when the queued tones end
  uint64_t pumped_at = UINT64_MAX;  // SDL ticks when the queue was last pumped
  uint64_t start_ticks = 0;
  int refresh_hz = 60;
};

// The scan code of a key that arrives as 0 + scan, or 0.
uint8_t ExtendedScan(SDL_Keycode key, bool num_lock) {
  switch (key) {
    case SDLK_UP: return kScanUp;
    case SDLK_DOWN: return kScanDown;
    case SDLK_LEFT: return kScanLeft;
    case SDLK_RIGHT: return kScanRight;
    case SDLK_HOME: return kScanHome;
    case SDLK_END: return kScanEnd;
    case SDLK_PAGEUP: return kScanPageUp;
    case SDLK_PAGEDOWN: return kScanPageDown;
    case SDLK_INSERT: return kScanInsert;
    case SDLK_DELETE: return kScanDelete;
    case SDLK_F11: return kScanF11;
    case SDLK_F12: return kScanF12;
    case SDLK_PRINTSCREEN: return kScanPrintScreen;
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return uint8_t(kScanF1 + (key - SDLK_F1));
  if (num_lock) return 0;  // the keypad types digits then
  switch (key) {
    case SDLK_KP_8: return kScanUp;
    case SDLK_KP_2: return kScanDown;
    case SDLK_KP_4: return kScanLeft;
    case SDLK_KP_6: return kScanRight;
    case SDLK_KP_7: return kScanHome;
    case SDLK_KP_1: return kScanEnd;
    case SDLK_KP_9: return kScanPageUp;
    case SDLK_KP_3: return kScanPageDown;
    case SDLK_KP_0: return kScanInsert;
    case SDLK_KP_PERIOD: return kScanDelete;
    default: return 0;
  }
}

// The byte of a control key that gives no text, or 0.
uint8_t ControlByte(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeyEnter;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_TAB: return kKeyTab;
    default: return 0;
  }
}

int ButtonBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

class SdlMachine : public DeviceMachine {
 public:
  SdlMachine(const MachineOptions& options, std::unique_ptr<ScriptPlayer> script, SdlState sdl)
      : DeviceMachine(options, std::move(script)), sdl_(sdl) {
    refresh_ms_ = (1000 + sdl_.refresh_hz - 1) / sdl_.refresh_hz;
  }

  ~SdlMachine() override {
    if (sdl_.audio) SDL_CloseAudioDevice(sdl_.audio);
    SDL_DestroyTexture(sdl_.texture);
    SDL_DestroyRenderer(sdl_.renderer);
    SDL_DestroyWindow(sdl_.window);
    SDL_Quit();
  }

  void Tone(int hz, int ms) override;

 protected:
  uint64_t Now() override { return SDL_GetTicks64() - sdl_.start_ticks; }
  bool HasDisplay() const override { return true; }
  void PumpEvents(int wait_ms) override;
  void Present(const uint8_t* frame) override;

 private:
  void Handle(const SDL_Event& event);

  SdlState sdl_;
};

void SdlMachine::PumpEvents(int wait_ms) {
  // A poll in the same millisecond as the last pump would find nothing new;
  // skipping it saves a round of X11 calls per turn of an idle wait loop.
  uint64_t ticks = SDL_GetTicks64();
  if (wait_ms <= 0 && ticks == sdl_.pumped_at) return;
  SDL_Event event;
  bool got = wait_ms > 0 ? SDL_WaitEventTimeout(&event, wait_ms) : SDL_PollEvent(&event);
  while (got) {
    Handle(event);
    got = SDL_PollEvent(&event);
  }
  sdl_.pumped_at = SDL_GetTicks64();
  if (sdl_.audio_playing && sdl_.pumped_at > sdl_.audio_until + kAudioTailMs) {
    SDL_PauseAudioDevice(sdl_.audio, 1);  // a paused device costs no CPU
    sdl_.audio_playing = false;
  }
}

void SdlMachine::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      DeviceQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: DeviceQuit(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: DeviceExposed(); break;
        default: break;
      }
      break;
    case SDL_TEXTINPUT:
      DeviceText(event.text.text);
      break;
    case SDL_KEYDOWN: {
      SDL_Keycode key = event.key.keysym.sym;
      // A held F12 or Print Screen saves one shot, not one for each repeat.
      if (event.key.repeat && (key == SDLK_F12 || key == SDLK_PRINTSCREEN)) break;
      if (uint8_t byte = ControlByte(key)) DeviceKey(byte);
      else if (uint8_t scan = ExtendedScan(key, event.key.keysym.mod & KMOD_NUM)) DeviceExtendedKey(scan);
      break;
    }
    case SDL_MOUSEMOTION:
      DeviceMouseMove(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      DeviceMouseMove(event.button.x, event.button.y);
      DeviceButton(ButtonBit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
}

// indexed framebuffer → cursor composited (DeviceMachine::Compose) → ARGB8888
// through kVgaPalette → streaming texture 640 × 480 → integer scale to the
// window by the renderer's logical size.
void SdlMachine::Present(const uint8_t* frame) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(sdl_.texture, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
      const uint8_t* source = frame + y * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) row[x] = 0xFF000000u | kVgaPalette[source[x] & 15];
    }
    SDL_UnlockTexture(sdl_.texture);
  }
  SDL_SetRenderDrawColor(sdl_.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl_.renderer);
  SDL_RenderCopy(sdl_.renderer, sdl_.texture, nullptr, nullptr);
  SDL_RenderPresent(sdl_.renderer);
}

void SdlMachine::Tone(int hz, int ms) {
  if (!sdl_.audio || hz <= 0 || ms <= 0) return;
  if (SDL_GetQueuedAudioSize(sdl_.audio) > kAudioRate * sizeof(int16_t))
    SDL_ClearQueuedAudio(sdl_.audio);  // never let tones pile up beyond a second
  std::vector<int16_t> samples(size_t(kAudioRate) * size_t(ms) / 1000);
  for (size_t i = 0; i < samples.size(); ++i) {
    bool high = (uint64_t(i) * uint64_t(hz) * 2 / kAudioRate) % 2 == 0;
    samples[i] = high ? kToneAmplitude : int16_t(-kToneAmplitude);
  }
  SDL_QueueAudio(sdl_.audio, samples.data(), Uint32(samples.size() * sizeof(int16_t)));
  if (!sdl_.audio_playing) SDL_PauseAudioDevice(sdl_.audio, 0);
  sdl_.audio_playing = true;
  sdl_.audio_until = std::max(sdl_.audio_until, SDL_GetTicks64()) + uint64_t(ms);
}

// The whole factor the window gets: the option, else the largest (at most 2)
// that fits the usable display bounds.
int WindowScale(int option) {
  if (option > 0) return option;
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
  return std::clamp(std::min(bounds.w / kScreenWidth, bounds.h / kScreenHeight), 1, 2);
}

SDL_AudioDeviceID OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{}, have{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // opens paused
}

bool OpenWindow(const MachineOptions& options, SdlState& sdl) {
  int scale = WindowScale(options.scale);
  sdl.window = SDL_CreateWindow("Orvanta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (!sdl.window) return false;
  sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
  if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl.renderer) return false;
  SDL_RenderSetLogicalSize(sdl.renderer, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(sdl.renderer, SDL_TRUE);
  sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (!sdl.texture) return false;
  SDL_DisplayMode mode;
  int display = std::max(SDL_GetWindowDisplayIndex(sdl.window), 0);
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    sdl.refresh_hz = mode.refresh_rate;
  return true;
}

// SDL falls back to a window nobody sees when there is no display; that only
// counts when asked for by name (SDL_VIDEODRIVER, as the tests do).
bool InvisibleWithoutAsking() {
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  if ((name != "offscreen" && name != "dummy") || SDL_getenv("SDL_VIDEODRIVER")) return false;
  SDL_SetError("no display (DISPLAY or WAYLAND_DISPLAY is not set, or cannot be reached)");
  return true;
}

}  // namespace

std::unique_ptr<Machine> MakeSdlMachine(const MachineOptions& options,
                                        std::unique_ptr<ScriptPlayer> script,
                                        std::string* error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SdlState sdl;
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || InvisibleWithoutAsking() || !OpenWindow(options, sdl)) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    SDL_Quit();
    return nullptr;
  }
  SDL_ShowCursor(SDL_DISABLE);  // our own arrow is composited into the frame
  SDL_StartTextInput();
  sdl.audio = OpenAudio();
  sdl.start_ticks = SDL_GetTicks64();
  return std::make_unique<SdlMachine>(options, std::move(script), sdl);
}

}  // namespace orv
