// The pointer in pixels and the rubber band of the headless toolkit.
#include <string>

#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace {

constexpr int kEscapeKey = 27;

// Enables a message kind for the life of the object and puts back what it was.
class KindOn {
 public:
  explicit KindOn(int kind) : kind_(kind), was_(message_kind_enabled(kind)) { enable_message_kind(kind); }
  ~KindOn() {
    if (!was_) disable_message_kind(kind_);
  }
  KindOn(const KindOn&) = delete;
  KindOn& operator=(const KindOn&) = delete;

 private:
  int kind_;
  bool was_;
};

}  // namespace

PixelPoint pointer_pixels(int win, int x, int y) {
  const PixelRect r = client_rect(win);
  return {static_cast<int>(static_cast<long long>(x) * r.width / detail::kUnits),
          static_cast<int>(static_cast<long long>(y) * r.height / detail::kUnits)};
}

int rubber_band(int win, BandShape shape, int x0, int y0, int& x1, int& y1) {
  const std::string where = "ventana " + std::to_string(win);
  int ex = x0, ey = y0;
  bool done = false;
  {
    const KindOn moves(kMouseMove), releases(kMouseUp);
    for (;;) {
      int kind = 0;
      REGMENSAJE msg;
      wait_message(kind, msg);
      if (kind == kMouseMove) {
        ex = msg.x;
        ey = msg.y;
        continue;
      }
      if (kind == kMouseUp) {
        ex = msg.x;
        ey = msg.y;
        done = true;
      } else if (kind != kKey || msg.value1 != kEscapeKey) {
        // Not the band's: the program reads it next.
        detail::state().posted.emplace_front(kind, msg);
      }
      break;
    }
  }
  if (!done) {
    transcript_event("Banda", where + " cancelada");
    return 0;
  }
  x1 = ex;
  y1 = ey;
  const PixelPoint a = pointer_pixels(win, x0, y0), b = pointer_pixels(win, ex, ey);
  transcript_event("Banda", where + (shape == BandShape::Rectangle ? " rectangulo " : " elipse ") +
                                std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " +
                                std::to_string(b.y));
  return kBandCompleted;
}

}  // namespace platform
