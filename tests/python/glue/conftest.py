# SPDX-License-Identifier: MIT
"""The glue tests import their XTest helper from beside them."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
