/*
 * Asks each texture class for its viewport preview at a range of sizes, with a probe in the place
 * of the viewport and the bitmap manager. One shared loop runs the texture through asking,
 * activating and deletion, and the two checks only judge what the probe recorded. The first size
 * that fails ends the class's run.
 */
#include "app/validate/preview_checks.h"

#include <string>

#include "app/validate/preview_probe.h"
#include "app/validate/plugin_call.h"
#include "app/validate/texture_support.h"

namespace lumatide_host {

namespace {
// Sides of one pixel, small odd and even ones, a prime, one short of a power of two, the largest
// a viewport asks for.
constexpr int SIZES[] = {1, 2, 3, 17, 64, 255, 1024};

// Each size's preview of a new texture given to test(size, what the texture handed over).
template <class Test>
CheckResult EachPreview(const CheckInput& input, Test test) {
  return EachTextureClass(input, [&test](const TextureClass& c) {
    for (int size : SIZES) {
      OwnedTexture texture = c.New();
      PreviewProbe probe(size);
      DWORD_PTR value = 0;
      {
        PluginCall call("SupportsDisplayTexture or GetDisplayHandle");
        // A class without a preview is skipped at the first size, before any handle is asked for.
        if (!texture->SupportsDisplayTexture()) return Skipped("the texture has no viewport preview");
        value = texture->GetDisplayHandle(0, probe);
      }
      CheckResult result = test(size, value, probe.Result());
      {
        PluginCall call("ActivateDisplayTexture");
        texture->ActivateDisplayTexture(0);
      }
      // The texture must go before its handles are counted, and also before the probe: locals end
      // in reverse order, so without this the probe would go first and a handle deleted later
      // would reach into it.
      texture.reset();
      // A leftover handle is reported only when the test passed, so it does not cover an earlier
      // failure.
      if (result.outcome == Outcome::PASS && probe.LiveHandles() != 0) {
        result = Failed("expected the texture to delete its display handle when it goes; came " +
                        std::to_string(probe.LiveHandles()) + " left");
      }
      if (result.outcome != Outcome::PASS) {
        result.detail = std::to_string(size) + " x " + std::to_string(size) + ": " + result.detail;
        return result;
      }
    }
    return Passed();
  });
}

// Goes from cause to effect: without a handle or a bitmap the recorded size is 0 x 0, so those
// cases are reported first.
CheckResult Whole(const CheckInput& input) {
  return EachPreview(input, [](int size, DWORD_PTR value, const PreviewProbe::Handed& h) {
    if (!h.made) return Failed("expected a display handle to be made; came no call of MakeHandle");
    if (!h.bitmap) return Failed("expected a bitmap from the host's bitmap manager; came none");
    if (h.width != size || h.height != size) {
      return Failed("expected a bitmap of the size asked; came " + std::to_string(h.width) + " x " + std::to_string(h.height));
    }
    if (h.unwritten != 0) {
      return Failed("expected every pixel written; came " + std::to_string(h.unwritten) + " not, the first at " + h.firstUnwritten);
    }
    if (value == 0) return Failed("expected the handle's value; came 0");
    return Passed();
  });
}

CheckResult Inside(const CheckInput& input) {
  return EachPreview(input, [](int, DWORD_PTR, const PreviewProbe::Handed& h) {
    return h.outside.empty() ? Passed() : Failed("expected writes within the bitmap; came " + h.outside);
  });
}
}  // namespace

std::vector<Check> PreviewChecks() {
  return {
      {"preview.sizes", "previews of 1 x 1 to 1024 x 1024 and odd sizes have every pixel written", 3, 20, Whole},
      {"preview.bounds", "no preview writes outside its bitmap", 3, 20, Inside},
  };
}

}  // namespace lumatide_host
