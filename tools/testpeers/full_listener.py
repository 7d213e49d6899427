"""A listener on 127.0.0.1 that never accepts, its queue of waiting connections filled by two
connections of our own: the system answers no further connection attempt, which hangs until
the client gives up. The test servers run one beside them for the clients' connect time-outs."""
import os
import socket
import time


def start(port_file):
    """Opens the listener, writes its port to port_file and returns what must stay open."""
    full = socket.socket()
    full.bind(("127.0.0.1", 0))
    full.listen(0)
    keep = [full]
    for _ in range(2):
        filler = socket.socket()
        filler.setblocking(False)
        filler.connect_ex(full.getsockname())
        keep.append(filler)
    time.sleep(0.2)
    with open(port_file + ".tmp", "w", encoding="ascii") as f:
        f.write("%d\n" % full.getsockname()[1])
    os.replace(port_file + ".tmp", port_file)
    return keep
