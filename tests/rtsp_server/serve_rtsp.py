#!/usr/bin/python3
"""Serves video files over RTSP on 127.0.0.1 for the camera player's tests.

    serve_rtsp.py --mount /cam/a=first.avi [--mount /cam/b=second.avi] [--user NAME --password TEXT]

Each file is an AVI of JPEG pictures (as gst-launch-1.0 makes it with jpegenc ! avimux). Prints
"port N" once it listens, then serves until its standard input closes or --seconds have passed, so
it never outlives the test that started it for long.
"""
import argparse
import sys

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtspServer  # noqa: E402


def media_factory(video, permissions):
    factory = GstRtspServer.RTSPMediaFactory()
    location = video.replace("\\", "\\\\").replace('"', '\\"')
    factory.set_launch(f'( filesrc location="{location}" ! avidemux ! rtpjpegpay name=pay0 pt=26 )')
    if permissions is not None:
        factory.set_permissions(permissions)
    return factory


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mount", action="append", required=True, help="PATH=FILE")
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--seconds", type=int, default=120)
    options = parser.parse_args()

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service("0")
    permissions = None
    if options.user is not None:
        auth = GstRtspServer.RTSPAuth()
        token = GstRtspServer.RTSPToken()
        token.set_string(GstRtspServer.RTSP_TOKEN_MEDIA_FACTORY_ROLE, "camera")
        auth.add_basic(GstRtspServer.RTSPAuth.make_basic(options.user, options.password), token)
        server.set_auth(auth)
        permissions = GstRtspServer.RTSPPermissions()
        permissions.add_role_from_structure(Gst.Structure.new_from_string(
            "camera, media.factory.access=(boolean)true, media.factory.construct=(boolean)true"))
    mounts = server.get_mount_points()
    for mount in options.mount:
        path, _, video = mount.partition("=")
        mounts.add_factory(path, media_factory(video, permissions))
    if server.attach(None) == 0:
        print("could not listen", file=sys.stderr)
        return 1

    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN | GLib.IO_ERR, lambda *_: loop.quit() or False)
    GLib.timeout_add_seconds(options.seconds, lambda: loop.quit() or False)
    print(f"port {server.get_bound_port()}", flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
