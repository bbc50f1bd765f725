#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The library a host loads must not be able to open a network connection: none of the C
# library's socket or name-lookup functions may be among the symbols it imports.
set -euo pipefail
lib=$1
bad=$(nm -D --undefined-only "$lib" | awk '{print $NF}' | sed 's/@.*//' |
      grep -E '^(socket|socketpair|connect|bind|listen|accept4?|send|sendto|sendmsg|recv|recvfrom|recvmsg|getaddrinfo|gethostbyname2?|gethostbyaddr|getnameinfo|res_n?query)$' || true)
if [ -n "$bad" ]; then
  echo "network functions imported by $lib:"
  echo "$bad"
  exit 1
fi
echo "no network functions imported by $(basename "$lib")"
