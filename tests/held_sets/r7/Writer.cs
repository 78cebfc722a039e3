// Writes the bytes an item list names ("u32be 7", "f64le 2.5e+00",
// "hex 6162", "zero 4", one a line): BinaryWriter for little-endian
// values, the same bytes reversed for big-endian: mono Writer.exe ITEMS OUT
using System;
using System.Globalization;
using System.IO;

static class Writer
{
    static byte[] Bytes(string kind, string value)
    {
        var c = CultureInfo.InvariantCulture;
        switch (kind.Substring(0, kind.Length > 2 ? kind.Length - 2 : kind.Length))
        {
            case "u8": return new[] { byte.Parse(value, c) };
            case "i8": return new[] { (byte)sbyte.Parse(value, c) };
            case "u16": return BitConverter.GetBytes(ushort.Parse(value, c));
            case "i16": return BitConverter.GetBytes(short.Parse(value, c));
            case "u32": return BitConverter.GetBytes(uint.Parse(value, c));
            case "i32": return BitConverter.GetBytes(int.Parse(value, c));
            case "u64": return BitConverter.GetBytes(ulong.Parse(value, c));
            case "i64": return BitConverter.GetBytes(long.Parse(value, c));
            case "f32": return BitConverter.GetBytes((float)double.Parse(value, c));
            case "f64": return BitConverter.GetBytes(double.Parse(value, c));
        }
        throw new ArgumentException("unknown item " + kind);
    }

    internal static byte[] Hex(string text)
    {
        var bytes = new byte[text.Length / 2];
        for (var k = 0; k < bytes.Length; k++)
            bytes[k] = Convert.ToByte(text.Substring(2 * k, 2), 16);
        return bytes;
    }

    internal static void Put(BinaryWriter w, string line)
    {
        var parts = line.Split(' ');
        if (parts[0] == "zero")
        {
            w.Write(new byte[int.Parse(parts[1])]);
        }
        else if (parts[0] == "hex")
        {
            w.Write(Hex(parts[1]));
        }
        else if (parts[0].EndsWith("le"))
        {
            PutLittle(w, parts[0], parts[1]);
        }
        else if (parts[0].Length > 0)
        {
            var bytes = Bytes(parts[0], parts[1]);
            if (parts[0].EndsWith("be"))
                Array.Reverse(bytes);
            w.Write(bytes);
        }
    }

    // Little-endian values go through BinaryWriter's own overloads.
    static void PutLittle(BinaryWriter w, string kind, string value)
    {
        var c = CultureInfo.InvariantCulture;
        switch (kind)
        {
            case "u16le": w.Write(ushort.Parse(value, c)); break;
            case "i16le": w.Write(short.Parse(value, c)); break;
            case "u32le": w.Write(uint.Parse(value, c)); break;
            case "i32le": w.Write(int.Parse(value, c)); break;
            case "u64le": w.Write(ulong.Parse(value, c)); break;
            case "i64le": w.Write(long.Parse(value, c)); break;
            case "f32le": w.Write((float)double.Parse(value, c)); break;
            case "f64le": w.Write(double.Parse(value, c)); break;
            default: throw new ArgumentException("unknown item " + kind);
        }
    }

    static int Main(string[] args)
    {
        using (var w = new BinaryWriter(File.Create(args[1])))
            foreach (var line in File.ReadLines(args[0]))
                Put(w, line);
        return 0;
    }
}
