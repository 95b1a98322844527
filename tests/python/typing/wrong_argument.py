# SPDX-License-Identifier: MIT
"""A program mypy must refuse: a string where set_viewport takes ints."""

import viewer_camera as vc

with vc.Camera() as camera:
    camera.set_viewport("640", 480)
