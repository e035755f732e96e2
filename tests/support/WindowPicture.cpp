/*
 * Draws frames on the test screen, keeps a copy of the back buffer and answers questions about the
 * picture from that copy. Draw and Take replace the copy, so a check sees the latest of them and
 * must follow at least one. Points and boxes must lie within the screen, as pixels are looked up
 * without a bounds check. The last function supplies the sample interface art, written once per
 * program run and copied into the folder each caller names.
 */
#include "support/WindowPicture.h"

#include "core/SceneNode.h"
#include "support/ScratchDir.h"
#include "uiartwriter/UiArt.h"

#include <algorithm>

namespace orv::test
{

const std::vector<uint32_t>& WindowPicture::Draw(const std::function<void()>& render, uint32_t background)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1, 0);
    device->BeginScene();
    render();
    device->EndScene();
    return Take();
}

const std::vector<uint32_t>& WindowPicture::Take()
{
    // The returned reference is to this one kept frame, so the next Draw or Take changes what an
    // earlier caller still holds.
    m_Frame = ReadBack();
    return m_Frame;
}

testing::AssertionResult WindowPicture::Shows(int x, int y, uint32_t rgb, int tolerance) const
{
    return RgbNear(Pixel(x, y), 0xFF000000u | rgb, tolerance) << " at (" << x << ", " << y << ")";
}

testing::AssertionResult WindowPicture::DrawsTheSameAfterALostDevice(CSceneNode& node, uint32_t background)
{
    // Compares all 32 bits, alpha included, so the background must read back exactly as it was
    // cleared.
    const auto blank = [background](const std::vector<uint32_t>& frame)
    { return std::all_of(frame.begin(), frame.end(), [background](uint32_t pixel) { return pixel == background; }); };
    // A copy, not a reference: the later draws overwrite the kept frame, and a reference would
    // compare the last picture with itself.
    const std::vector<uint32_t> before = Draw([&] { node.Render(); }, background);
    if (blank(before)) return testing::AssertionFailure() << "nothing drawn before the device was lost";
    node.InvalidateDeviceObjects();
    if (!blank(Draw([&] { node.Render(); }, background)))
        return testing::AssertionFailure() << "something drawn while the device is lost";
    node.RestoreDeviceObjects();
    if (Draw([&] { node.Render(); }, background) != before)
        return testing::AssertionFailure() << "another picture after the restore";
    return testing::AssertionSuccess();
}

int WindowPicture::LitIn(int left, int top, int w, int h, int floor) const
{
    int lit = 0;
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
        {
            const uint32_t p = Pixel(x, y);
            // Each channel must be strictly above the floor: at 0xB0 a pixel of 0xB0B0B0 is not
            // counted and 0xB1B1B1 is.
            lit += int((p >> 16) & 0xFF) > floor && int((p >> 8) & 0xFF) > floor && int(p & 0xFF) > floor;
        }
    return lit;
}

int WindowPicture::CountNear(int left, int top, int w, int h, uint32_t rgb, int tolerance) const
{
    int count = 0;
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x) count += bool(RgbNear(Pixel(x, y), 0xFF000000u | rgb, tolerance));
    return count;
}

bool WindowPicture::DrawnOver(int left, int top, int right, int bottom, uint32_t rgb, int tolerance) const
{
    // True once a single pixel differs: in a box of 10 x 4, 39 near pixels are fewer than 40. An
    // empty box gives false.
    return CountNear(left, top, right - left, bottom - top, rgb, tolerance) < (right - left) * (bottom - top);
}

bool CopyInterfaceArchives(const std::filesystem::path& texDir, std::string& error)
{
    // Lives to the program's end; a failed write is reported to every test that asks.
    static const ScratchDir written;
    // Must stand before `wrote`, whose initialiser fills it. Both are set up on the first call
    // only, so a failed write is not tried again.
    static std::string writeError;
    static const bool wrote = uiart::WriteInterfaceArchives(written.path().string(), writeError);
    if (!wrote)
    {
        error = "writing the interface art: " + writeError;
        return false;
    }
    std::error_code failed;
    std::filesystem::create_directories(texDir, failed);
    // Overwriting lets the same folder be filled again. The copy sets the error code anew, so its
    // outcome alone decides the result.
    std::filesystem::copy(written.path(), texDir, std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive, failed);
    if (failed) error = "copying the interface art to " + texDir.string() + ": " + failed.message();
    return !failed;
}

} // namespace orv::test
