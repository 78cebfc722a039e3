// Writes the items of a plan read from standard input, one per line
// ("TYPE VALUE", "text N|S SIZE WORDS", "zeros SIZE", "bytes HEX"):
// big-endian items through DataOutputStream, little-endian ones through a
// little-endian ByteBuffer, as Java programs write their record files.
import java.io.BufferedOutputStream;
import java.io.BufferedReader;
import java.io.DataOutputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;

public final class RecordWriter {
  private RecordWriter() {}

  private static long integer(String text) {
    return text.startsWith("-") ? Long.parseLong(text) : Long.parseUnsignedLong(text);
  }

  private static void writeBig(DataOutputStream out, String type, String value) throws IOException {
    switch (type) {
      case "u16be", "i16be" -> out.writeShort((int) integer(value));
      case "u32be", "i32be" -> out.writeInt((int) integer(value));
      case "u64be", "i64be" -> out.writeLong(integer(value));
      case "f32be" -> out.writeFloat(Float.parseFloat(value));
      case "f64be" -> out.writeDouble(Double.parseDouble(value));
      default -> throw new IOException("unknown item type " + type);
    }
  }

  private static void writeLittle(DataOutputStream out, ByteBuffer buffer, String type, String value)
      throws IOException {
    buffer.clear();
    switch (type) {
      case "u16le", "i16le" -> buffer.putShort((short) integer(value));
      case "u32le", "i32le" -> buffer.putInt((int) integer(value));
      case "u64le", "i64le" -> buffer.putLong(integer(value));
      case "f32le" -> buffer.putFloat(Float.parseFloat(value));
      case "f64le" -> buffer.putDouble(Double.parseDouble(value));
      default -> throw new IOException("unknown item type " + type);
    }
    out.write(buffer.array(), 0, buffer.position());
  }

  private static void writeText(DataOutputStream out, String item) throws IOException {
    String[] parts = item.split(" ", 4);
    int size = Integer.parseInt(parts[2]);
    byte[] field = new byte[size];
    java.util.Arrays.fill(field, parts[1].equals("S") ? (byte) ' ' : 0);
    byte[] text = (parts.length > 3 ? parts[3] : "").getBytes(StandardCharsets.US_ASCII);
    System.arraycopy(text, 0, field, 0, Math.min(size, text.length));
    out.write(field);
  }

  public static void main(String[] args) throws IOException {
    ByteBuffer buffer = ByteBuffer.allocate(8).order(ByteOrder.LITTLE_ENDIAN);
    try (BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.US_ASCII));
        DataOutputStream out = new DataOutputStream(new BufferedOutputStream(new FileOutputStream(args[0])))) {
      for (String line = in.readLine(); line != null; line = in.readLine()) {
        String[] parts = line.split(" ", 2);
        String type = parts[0];
        String value = parts.length > 1 ? parts[1] : "";
        if (type.equals("text")) writeText(out, line);
        else if (type.equals("zeros")) out.write(new byte[Integer.parseInt(value)]);
        else if (type.equals("bytes")) out.write(java.util.HexFormat.of().parseHex(value));
        else if (type.equals("u8") || type.equals("i8")) out.writeByte((int) integer(value));
        else if (type.endsWith("be")) writeBig(out, type, value);
        else writeLittle(out, buffer, type, value);
      }
    }
  }
}
