"""Reads what Windows shows of an executable without running it: its machine
type, its resources by type, and the fields of its version resource."""
import struct

MACHINES = {0x8664: "x64", 0x14C: "x86"}
RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an executable (no MZ header)")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        self.machine = MACHINES.get(machine, hex(machine))
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, vsize, vaddr, raw_size, raw_ptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((vaddr, max(vsize, raw_size), raw_ptr))

    def offset(self, rva):
        for vaddr, size, raw in self.sections:
            if vaddr <= rva < vaddr + size:
                return raw + rva - vaddr
        raise ValueError(f"RVA {rva:#x} is in no section")

    def resources(self):
        """{type id: [bytes of each resource of that type]}"""
        found = {}
        if not self.resource_rva:
            return found
        base = self.offset(self.resource_rva)

        def entries(directory):
            named, ids = struct.unpack_from("<HH", self.data, base + directory + 12)
            for i in range(named + ids):
                ident, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
                yield ident, target

        def leaves(directory):
            for _, target in entries(directory):
                if target & 0x80000000:
                    yield from leaves(target & 0x7FFFFFFF)
                else:
                    rva, size = struct.unpack_from("<II", self.data, base + target)
                    start = self.offset(rva)
                    yield self.data[start:start + size]

        for type_id, target in entries(0):
            if target & 0x80000000:
                found[type_id] = list(leaves(target & 0x7FFFFFFF))
        return found


def _version_block(data, at):
    """(key, value bytes, children, end) of one VS_VERSIONINFO-style block."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_start = at + 6
    key_end = key_start
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < end:
        block = _version_block(data, child)
        children.append(block)
        child = (block[3] + 3) & ~3
    return key, value, children, end


def version_info(pe):
    """{'FileVersion (fixed)': 'a.b.c.d', 'ProductVersion (fixed)': ...,
    and every string of StringFileInfo by name}, or {} without a version
    resource."""
    blocks = pe.resources().get(RT_VERSION, [])
    if not blocks:
        return {}
    _, fixed, children, _ = _version_block(blocks[0], 0)
    info = {}
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed)
    if signature == 0xFEEF04BD:
        info["FileVersion (fixed)"] = f"{file_ms >> 16}.{file_ms & 0xFFFF}.{file_ls >> 16}.{file_ls & 0xFFFF}"
        info["ProductVersion (fixed)"] = (f"{product_ms >> 16}.{product_ms & 0xFFFF}."
                                          f"{product_ls >> 16}.{product_ls & 0xFFFF}")
    for key, _, tables, _ in children:
        if key != "StringFileInfo":
            continue
        for language, _, strings, _ in tables:
            info["Language"] = language
            for name, value, _, _ in strings:
                info[name] = value.decode("utf-16-le").rstrip("\0")
    return info
