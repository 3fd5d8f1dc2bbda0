#include "fake_router.h"
#include "routes/fake_ip_camera_state.h"

// The camera's own paths, as a new camera entry has them; tests may add others through router().
void registerIpCameraRoutes(FakeRouter &router)
{
    router.add(
        "GET", QStringLiteral("/cgi-bin/snapshot.cgi"),
        [](FakeContext &context) {
            FakeIpCameraState &camera = context.state.area<FakeIpCameraState>();
            return camera.refusal(context.request)
                .value_or(camera.authorizedAnswer.value_or(FakeResponse::raw(200, "image/jpeg", camera.snapshot)));
        },
        FakeAccess::Open);

    router.add(
        "GET", QStringLiteral("/cgi-bin/mjpg/video.cgi"),
        [](FakeContext &context) {
            FakeIpCameraState &camera = context.state.area<FakeIpCameraState>();
            return camera.refusal(context.request).value_or(camera.authorizedAnswer.value_or(camera.stream()));
        },
        FakeAccess::Open);
}
